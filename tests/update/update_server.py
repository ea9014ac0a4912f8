#!/usr/bin/env python3
"""The update check's server for the tests: HTTPS on one port, standard library only.

  update_server.py certs DIR HOST
      Makes a test CA and a certificate for HOST signed by it (DIR/ca.pem, DIR/server.pem,
      DIR/server.key), and a certificate for HOST signed by another CA that nobody trusts
      (DIR/untrusted.pem, DIR/untrusted.key).

  update_server.py serve --cert PEM --key KEY --port N [--plain-port N] --log FILE ANSWER...
      Answers the n-th request with the n-th ANSWER (the last one repeats):
        200, 202, 404   that status, at once
        slow            202 after two seconds
        hold            202 once the file LOG.release exists (at most 20 seconds; the update
                        check itself gives up after four seconds)
        redirect        302 to /moved/..., which answers 202
        redirects-N     a chain of N redirections to absolute https:// addresses, then 202
        slow-redirects  after 2.5 seconds, a redirection to the next hop, which does the same,
                        ten times
        http-redirect   302 to the same path under http:// on --plain-port, which answers 202
      Writes "received PATH" and "answered STATUS PATH" lines to FILE ("received http PATH" and
      "answered http STATUS PATH" for plain HTTP), and "ready" to standard output once it
      listens. It stops by itself after --lifetime seconds.

  update_server.py silent-dns PORT LOG
      Takes DNS questions on 127.0.0.1:PORT, over UDP and TCP, and leaves them unanswered until
      the file LOG.release exists; then it answers those over UDP with a server failure. Writes
      "received a name lookup" to LOG for each question over UDP, and "ready" to standard output
      once it listens; stops by itself after two minutes.
"""

import argparse
import http.server
import os
import re
import socket
import ssl
import subprocess
import sys
import threading
import time


def make_certificates(folder, host):
    os.makedirs(folder, exist_ok=True)

    def run(*args):
        subprocess.run(["openssl", *args], check=True, cwd=folder,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    ec_key = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]

    with open(os.path.join(folder, "server.ext"), "w") as ext:
        ext.write("basicConstraints=critical,CA:FALSE\n"
                  "keyUsage=critical,digitalSignature\n"
                  "extendedKeyUsage=serverAuth\n"
                  f"subjectAltName=DNS:{host}\n")

    for ca, leaf in (("ca", "server"), ("untrusted-ca", "untrusted")):
        run("req", "-x509", *ec_key, "-keyout", f"{ca}.key", "-out", f"{ca}.pem", "-days", "2",
            "-subj", f"/CN=Quorvel {ca}", "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
        run("req", *ec_key, "-keyout", f"{leaf}.key", "-out", f"{leaf}.csr", "-subj", f"/CN={host}")
        run("x509", "-req", "-in", f"{leaf}.csr", "-CA", f"{ca}.pem", "-CAkey", f"{ca}.key",
            "-CAcreateserial", "-out", f"{leaf}.pem", "-days", "2", "-extfile", "server.ext")


def serve(options):
    answers = options.answers
    lock = threading.Lock()
    count = [0]
    log = open(options.log, "a", buffering=1)

    def write(line):
        with lock:
            log.write(line + "\n")

    def host_name(handler):
        return handler.headers.get("Host", "localhost").split(":")[0]

    def answer_hop(handler):
        """The status and headers for a path that an earlier answer redirected to, or None."""
        path = handler.path
        if path.startswith("/moved/"):
            return 202, {}
        chain = re.match(r"^/hop/(\d+)/(\d+)(/.*)$", path)
        if chain:
            hop, length, rest = int(chain.group(1)), int(chain.group(2)), chain.group(3)
            if hop >= length:
                return 202, {}
            return 302, {"Location": f"https://{handler.headers.get('Host')}/hop/{hop + 1}/{length}{rest}"}
        slow = re.match(r"^/slow/(\d+)(/.*)$", path)
        if slow:
            time.sleep(2.5)
            hop = int(slow.group(1))
            if hop >= 10:
                return 202, {}
            return 302, {"Location": f"/slow/{hop + 1}{slow.group(2)}"}
        return None

    def answer_first(handler, answer):
        path = handler.path
        if answer == "slow":
            time.sleep(2.0)
            return 202, {}
        if answer == "hold":
            deadline = time.monotonic() + 20.0
            while not os.path.exists(options.log + ".release") and time.monotonic() < deadline:
                time.sleep(0.01)
            return 202, {}
        if answer == "redirect":
            return 302, {"Location": "/moved" + path}
        if answer.startswith("redirects-"):
            return 302, {"Location": f"https://{handler.headers.get('Host')}/hop/1/{answer[10:]}{path}"}
        if answer == "slow-redirects":
            time.sleep(2.5)
            return 302, {"Location": "/slow/1" + path}
        if answer == "http-redirect":
            return 302, {"Location": f"http://{host_name(handler)}:{options.plain_port}{path}"}
        return int(answer), {}

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        plain = False

        def setup(self):
            if not self.plain:
                self.request.do_handshake()
            super().setup()

        def log_message(self, *args):
            pass

        def do_GET(self):
            scheme = "http " if self.plain else ""
            write(f"received {scheme}{self.path}")

            if self.plain:
                status, headers = 202, {}
            else:
                status, headers = answer_hop(self) or (None, None)
                if status is None:
                    with lock:
                        answer = answers[min(count[0], len(answers) - 1)]
                        count[0] += 1
                    status, headers = answer_first(self, answer)

            body = b"not here\n" if status == 404 else b""
            self.send_response(status)
            for key, value in headers.items():
                self.send_header(key, value)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body)
            self.wfile.flush()
            write(f"answered {scheme}{status} {self.path}")

    class PlainHandler(Handler):
        plain = True

    class Server(http.server.ThreadingHTTPServer):
        daemon_threads = True

        def get_request(self):
            connection, address = super().get_request()
            # The handshake runs in the request's thread, so a client that gives up on it
            # holds up nobody.
            return context.wrap_socket(connection, server_side=True, do_handshake_on_connect=False), address

        def handle_error(self, request, client_address):
            pass

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(options.cert, options.key)

    server = Server(("127.0.0.1", options.port), Handler)
    threading.Timer(options.lifetime, server.shutdown).start()

    if options.plain_port:
        plain = http.server.ThreadingHTTPServer(("127.0.0.1", options.plain_port), PlainHandler)
        plain.daemon_threads = True
        threading.Thread(target=plain.serve_forever, daemon=True).start()

    print("ready", flush=True)
    server.serve_forever()


def silent_dns(port, log):
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    udp.bind(("127.0.0.1", port))
    tcp = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    tcp.bind(("127.0.0.1", port))
    tcp.listen()
    print("ready", flush=True)

    end = time.monotonic() + 120.0
    unanswered = []
    udp.settimeout(0.05)

    while time.monotonic() < end:
        try:
            unanswered.append(udp.recvfrom(4096))

            with open(log, "a") as file:
                file.write("received a name lookup\n")
        except socket.timeout:
            pass

        if os.path.exists(log + ".release"):
            # The question's id and question section, with the flags of a server failure.
            for question, sender in unanswered:
                if len(question) > 12:
                    udp.sendto(question[:2] + b"\x81\x82" + question[4:6] + bytes(6) + question[12:], sender)

            unanswered.clear()


def answer_kind(text):
    if text in ("200", "202", "404", "slow", "hold", "redirect", "slow-redirects", "http-redirect") \
            or re.fullmatch(r"redirects-\d", text):
        return text
    raise argparse.ArgumentTypeError(f"unknown answer {text}")


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "certs":
        make_certificates(sys.argv[2], sys.argv[3])
        return

    if len(sys.argv) >= 2 and sys.argv[1] == "silent-dns":
        silent_dns(int(sys.argv[2]), sys.argv[3])
        return

    parser = argparse.ArgumentParser()
    parser.add_argument("command", choices=["serve"])
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--port", type=int, default=443)
    parser.add_argument("--plain-port", type=int, default=0)
    parser.add_argument("--log", required=True)
    parser.add_argument("--lifetime", type=float, default=120.0)
    parser.add_argument("answers", nargs="+", type=answer_kind)
    serve(parser.parse_args())


if __name__ == "__main__":
    main()
