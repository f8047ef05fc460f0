# Shared by the mail scripts: dovecot's POP3 service on loopback with one passwd-file user.
#   start_dovecot <folder> <port> <account> <password> <seconds>: started in the background, its process
#   id appended to PIDS; its log is <folder>/dovecot.log. Returns 1 when the port does not answer.
start_dovecot() {
  local d=$1 port=$2 account=$3 password=$4 seconds=$5
  mkdir -p "$d/run" "$d/home"; chmod 777 "$d/home"
  echo "$account:{PLAIN}$password::::::" >"$d/passwd"
  cat >"$d/dovecot.conf" <<CONF
base_dir = $d/run
state_dir = $d/run
log_path = $d/dovecot.log
protocols = pop3
listen = 127.0.0.1
ssl = no
disable_plaintext_auth = no
auth_mechanisms = plain
auth_failure_delay = 0
mail_location = maildir:$d/home/%u
first_valid_uid = 1
passdb {
  driver = passwd-file
  args = scheme=PLAIN $d/passwd
}
userdb {
  driver = static
  args = uid=nobody gid=nogroup home=$d/home/%u
}
service pop3-login {
  inet_listener pop3 {
    address = 127.0.0.1
    port = $port
  }
}
service anvil {
  chroot =
}
service stats {
  unix_listener stats-writer {
    mode = 0666
  }
}
CONF
  timeout "$seconds" dovecot -F -c "$d/dovecot.conf" >"$d/stdout.log" 2>&1 & PIDS+=($!)
  local _
  for _ in $(seq 1 100); do
    /usr/bin/python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
