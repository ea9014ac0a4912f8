#!/usr/bin/env python3
"""The update check's server for the tests: HTTPS on one port, standard library only.

  update_server.py certs DIR HOST
      Makes a test CA and a certificate for HOST signed by it (DIR/ca.pem, DIR/server.pem,
      DIR/server.key), and a certificate for HOST signed by another CA that nobody trusts
      (DIR/untrusted.pem, DIR/untrusted.key).

  update_server.py serve --cert PEM --key KEY --port N --log FILE ANSWER...
      Answers the n-th request with the n-th ANSWER (the last one repeats):
        200, 202, 404   that status, at once
        slow            202 after two seconds
        hold            202 once the file LOG.release exists (at most 20 seconds; the update
                        check itself gives up after three seconds of silence)
        redirect        302 to /moved/..., which answers 202
      Writes "received PATH" and "answered STATUS PATH" lines to FILE, and "ready" to standard
      output once it listens. It stops by itself after --lifetime seconds.
"""

import argparse
import http.server
import os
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

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def setup(self):
            self.request.do_handshake()
            super().setup()

        def log_message(self, *args):
            pass

        def do_GET(self):
            write(f"received {self.path}")

            if self.path.startswith("/moved/"):
                answer = "202"
            else:
                with lock:
                    answer = answers[min(count[0], len(answers) - 1)]
                    count[0] += 1

            headers = {}
            if answer == "slow":
                time.sleep(2.0)
                status = 202
            elif answer == "hold":
                deadline = time.monotonic() + 20.0
                while not os.path.exists(options.log + ".release") and time.monotonic() < deadline:
                    time.sleep(0.01)
                status = 202
            elif answer == "redirect":
                status = 302
                headers["Location"] = "/moved" + self.path
            else:
                status = int(answer)

            body = b"not here\n" if status == 404 else b""
            self.send_response(status)
            for key, value in headers.items():
                self.send_header(key, value)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body)
            self.wfile.flush()
            write(f"answered {status} {self.path}")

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
    print("ready", flush=True)
    server.serve_forever()


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "certs":
        make_certificates(sys.argv[2], sys.argv[3])
        return

    parser = argparse.ArgumentParser()
    parser.add_argument("command", choices=["serve"])
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--port", type=int, default=443)
    parser.add_argument("--log", required=True)
    parser.add_argument("--lifetime", type=float, default=120.0)
    parser.add_argument("answers", nargs="+", choices=["200", "202", "404", "slow", "hold", "redirect"])
    serve(parser.parse_args())


if __name__ == "__main__":
    main()
