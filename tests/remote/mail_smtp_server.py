#!/usr/bin/python3
"""A loopback SMTP server for the mail tests: offers AUTH LOGIN and PLAIN, PLAIN only, or none.

usage: mail_smtp_server.py <port-file> <out-dir> <login-plain|plain|none> <account> <password> [pop-log [port]]
Each accepted mail is written to out-dir as mail-N.eml; session.log records the mechanism used and,
when pop-log is given, whether that log already held a POP3 login when the SMTP session began. Without a
port (or with 0) the server takes a free one.
"""
import asyncio, os, socket, sys, time
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword, SMTP

port_file, out_dir, offer, account, password = sys.argv[1:6]
pop_log = sys.argv[6] if len(sys.argv) > 6 and sys.argv[6] else None
fixed_port = int(sys.argv[7]) if len(sys.argv) > 7 else 0
os.makedirs(out_dir, exist_ok=True)
log = open(os.path.join(out_dir, "session.log"), "a", buffering=1)


def authenticate(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == account.encode() \
        and auth_data.password == password.encode()
    log.write(f"AUTH {mechanism} {'ok' if ok else 'refused'}\n")
    return AuthResult(success=ok)


class Handler:
    count = 0

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        seen = pop_log and os.path.exists(pop_log) and "Login: user=<" in open(pop_log, errors="replace").read()
        log.write(f"EHLO {hostname} pop-login-before={'yes' if seen else 'no'}\n")
        session.host_name = hostname
        return responses

    async def handle_DATA(self, server, session, envelope):
        Handler.count += 1
        with open(os.path.join(out_dir, f"mail-{Handler.count}.eml"), "wb") as f:
            f.write(envelope.original_content)
        log.write(f"MAIL from={envelope.mail_from} to={','.join(envelope.rcpt_tos)} "
                  f"authenticated={session.authenticated}\n")
        return "250 OK"


kwargs = dict(auth_require_tls=offer == "none")
if offer != "none":
    kwargs.update(authenticator=authenticate, auth_require_tls=False, auth_required=True)
    if offer == "plain":
        kwargs["auth_exclude_mechanism"] = ["LOGIN"]
port = fixed_port
if not port:
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
controller = Controller(Handler(), hostname="127.0.0.1", port=port, **kwargs)
controller.start()
with open(port_file + ".tmp", "w") as f:
    f.write(str(port))
os.rename(port_file + ".tmp", port_file)
deadline = time.time() + float(os.environ.get("MAIL_SERVER_LIFETIME", "240"))   # never outlives its test
while time.time() < deadline and not os.path.exists(os.path.join(out_dir, "stop")):
    time.sleep(0.1)
controller.stop()
