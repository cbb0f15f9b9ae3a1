#!/usr/bin/python3
"""An FTP server for the tests, on 127.0.0.1.

Usage: ftp_server.py ROOT [--tls CERT KEY]

Users: "writer" / "w-secret" with full rights, "reader" / "r-secret" with
read rights only, and anonymous (read only). All share ROOT. With --tls the
server speaks explicit TLS (AUTH TLS) and requires it on the control and the
data connections. Prints "PORT <n>" once it listens, then serves until it is
terminated.
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.servers import FTPServer


def main():
    root = sys.argv[1]
    authorizer = DummyAuthorizer()
    authorizer.add_user("writer", "w-secret", root, perm="elradfmwMT")
    authorizer.add_user("reader", "r-secret", root, perm="elr")
    authorizer.add_anonymous(root, perm="elr")
    if len(sys.argv) >= 5 and sys.argv[2] == "--tls":
        from pyftpdlib.handlers import TLS_FTPHandler
        handler = TLS_FTPHandler
        handler.certfile = sys.argv[3]
        handler.keyfile = sys.argv[4]
        handler.tls_control_required = True
        handler.tls_data_required = True
    else:
        from pyftpdlib.handlers import FTPHandler
        handler = FTPHandler
    handler.authorizer = authorizer
    # Uploads arrive at 4 MB/s at most, so that a test can stop one midway.
    from pyftpdlib.handlers import ThrottledDTPHandler
    dtp = ThrottledDTPHandler
    if len(sys.argv) >= 5 and sys.argv[2] == "--tls":
        from pyftpdlib.handlers import TLS_DTPHandler

        class ThrottledTLSDTPHandler(ThrottledDTPHandler, TLS_DTPHandler):
            # A client may open the protected data connection, and start its
            # TLS handshake, before it sends the transfer command. The stock
            # handler takes a data connection that is readable before then for
            # one the client closed, and drops it mid-handshake; this one lets
            # the handshake finish and waits for the command.
            def readable(self):
                if not self.receive and not self._initialized:
                    return self._ssl_accepting or self._ssl_want_read
                return super().readable()
        dtp = ThrottledTLSDTPHandler
    dtp.read_limit = 4 * 1024 * 1024
    handler.dtp_handler = dtp
    handler.banner = "Tallyhouse test server ready."
    handler.auth_failed_timeout = 0.1
    logging.basicConfig(level=logging.WARNING)
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
