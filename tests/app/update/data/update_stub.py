#!/usr/bin/python3
"""A stand-in for the update service on 127.0.0.1 for the update tests.

Prints its port on the first line, then answers every POST with the reply file
(any path), or with nothing at all when --hang is given, so that the client's
time-out ends the call. With --record FILE the body of the last request is
written to FILE, so a test can read what the program sent.
"""
import argparse
import http.server
import sys
import threading


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reply", help="the file whose bytes are the reply")
    parser.add_argument("--hang", action="store_true", help="never answer")
    parser.add_argument("--record", help="where the last request body goes")
    args = parser.parse_args()
    forever = threading.Event()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            if args.record:
                with open(args.record, "wb") as record:
                    record.write(self.headers.get("SOAPAction", "").encode() + b"\n" + body)
            if args.hang:
                forever.wait()
                return
            with open(args.reply, "rb") as reply:
                data = reply.read()
            self.send_response(200)
            self.send_header("Content-Type", "text/xml; charset=ISO-8859-1")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def do_GET(self):
            self.send_response(200)
            self.send_header("Content-Length", "0")
            self.end_headers()

        def log_message(self, *unused):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
