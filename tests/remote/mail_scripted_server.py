#!/usr/bin/python3
"""A scripted mail server for the error cases, one connection each.

usage: mail_scripted_server.py <port-file> <scenario>
  rcpt550     SMTP without AUTH that refuses the recipient with 550
  split-ehlo  SMTP whose EHLO reply comes in two TCP segments, the AUTH line in the second; refuses the
              password with 535
  popfail     POP3 that answers PASS with -ERR
  silent      accepts and never answers
"""
import socket, sys, time

port_file, scenario = sys.argv[1:3]
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", 0))
server.listen(1)
server.settimeout(120)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.getsockname()[1]))
import os
os.rename(port_file + ".tmp", port_file)
conn, _ = server.accept()
conn.settimeout(60)
conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
reader = conn.makefile("rb")


def line():
    text = reader.readline()
    if not text:
        raise SystemExit(0)
    return text.decode("latin-1").rstrip("\r\n")


def say(text):
    conn.sendall(text.encode())


try:
    if scenario == "silent":
        time.sleep(30)
    elif scenario == "popfail":
        say("+OK ready\r\n")
        line(); say("+OK\r\n")
        line(); say("-ERR invalid password\r\n")
        line(); say("+OK 0 0\r\n")
        line(); say("+OK bye\r\n")
    elif scenario == "rcpt550":
        say("220 scripted\r\n")
        line(); say("250-scripted\r\n250 8BITMIME\r\n")
        line(); say("250 hello\r\n")
        line(); say("250 sender ok\r\n")
        line(); say("550 no such user\r\n")
        line(); say("354 go ahead\r\n")
        while line() != ".":
            pass
        say("250 queued\r\n")
    elif scenario == "split-ehlo":
        say("220 scripted\r\n")
        line()
        say("250-scripted\r\n250-SIZE 1000")
        time.sleep(0.5)
        say("0000\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n")
        command = line()
        if command.upper().startswith("HELO"):
            say("250 hello\r\n")     # a client that missed the AUTH line goes on without it
            line(); say("250 sender ok\r\n")
            line(); say("250 ok\r\n")
            line(); say("354 go ahead\r\n")
            while line() != ".":
                pass
            say("250 queued\r\n")
        else:
            say("334 VXNlcm5hbWU6\r\n")
            line(); say("334 UGFzc3dvcmQ6\r\n")
            line(); say("535 authentication failed\r\n")
            line(); say("250 ok\r\n")
    reader.read()
except (OSError, SystemExit):
    pass
conn.close()
