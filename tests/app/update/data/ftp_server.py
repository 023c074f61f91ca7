#!/usr/bin/python3
"""An FTP server on 127.0.0.1 serving one folder read-only for the download tests.

Prints its port on the first line. User "palvex", password "secret". With
--truncate N every file transfer stops after N bytes while SIZE still gives the
whole size, as a connection cut in the middle of the transfer does.
"""
import argparse
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class CutFile:
    """A file that ends after `limit` bytes."""

    def __init__(self, inner, limit):
        self._inner = inner
        self._left = limit
        self.name = inner.name
        self.closed = False

    def read(self, size=-1):
        if self._left <= 0:
            return b""
        if size < 0 or size > self._left:
            size = self._left
        data = self._inner.read(size)
        self._left -= len(data)
        return data

    def seek(self, *args):
        return self._inner.seek(*args)

    def close(self):
        self.closed = True
        self._inner.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--truncate", type=int, default=-1)
    args = parser.parse_args()

    class Files(AbstractedFS):
        def open(self, filename, mode):
            inner = super().open(filename, mode)
            if args.truncate >= 0 and "r" in mode:
                return CutFile(inner, args.truncate)
            return inner

    authorizer = DummyAuthorizer()
    authorizer.add_user("palvex", "secret", args.root, perm="elr")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.abstracted_fs = Files
    handler.banner = "Palvex test server"
    # The cut file has no descriptor for sendfile().
    handler.use_sendfile = False
    # A wrong password is answered at once.
    handler.auth_failed_timeout = 0
    logging.basicConfig(level=logging.WARNING)
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
