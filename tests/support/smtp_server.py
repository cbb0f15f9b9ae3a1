#!/usr/bin/python3
"""SMTP servers on 127.0.0.1 for the mail tests (Debian's python3-aiosmtpd).

Starts four listeners in one process and prints one line
    READY {"plain": p, "starttls": p, "smtps": p, "wrongname": p, "ca": path}
when they accept connections:
    plain      no TLS, no authentication
    starttls   STARTTLS required before anything else, then AUTH required
    smtps      TLS from the first byte (implicit), then AUTH required
    wrongname  as starttls, with a certificate for another host name
The certificates are made at start-up by a test authority whose certificate is
written to <dir>/ca.pem; a client that does not trust it cannot verify any of
them.

Every accepted message is saved as <dir>/mail/<n>.eml with <n>.json beside it
(listener, connection, envelope sender and recipients, and the message as
Python's own MIME parser reads it: decoded headers, body and attachments). Every AUTH command that
reaches a server is logged as a line of <dir>/auth.log, with the listener's name.
Recipients named by --refuse are refused with 550.
"""

import argparse
import datetime
import email
import email.policy
import ipaddress
import itertools
import json
import os
import socket
import ssl
import sys
import threading
import logging
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import MISSING, AuthResult
from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import NameOID


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def make_key():
    return ec.generate_private_key(ec.SECP256R1())


def name(common):
    return x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, common)])


def write_pem(path, data):
    with open(path, "wb") as f:
        f.write(data)


def make_certificates(folder):
    now = datetime.datetime.now(datetime.timezone.utc)
    start, end = now - datetime.timedelta(days=1), now + datetime.timedelta(days=30)
    ca_key = make_key()
    ca = (x509.CertificateBuilder().subject_name(name("Mail Test Authority"))
          .issuer_name(name("Mail Test Authority")).public_key(ca_key.public_key())
          .serial_number(x509.random_serial_number()).not_valid_before(start).not_valid_after(end)
          .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
          .add_extension(x509.KeyUsage(digital_signature=True, key_cert_sign=True, crl_sign=True,
                                       content_commitment=False, key_encipherment=False,
                                       data_encipherment=False, key_agreement=False,
                                       encipher_only=False, decipher_only=False), critical=True)
          .sign(ca_key, hashes.SHA256()))
    write_pem(os.path.join(folder, "ca.pem"), ca.public_bytes(serialization.Encoding.PEM))

    def server_context(label, alt_names):
        key = make_key()
        cert = (x509.CertificateBuilder().subject_name(name(label)).issuer_name(ca.subject)
                .public_key(key.public_key()).serial_number(x509.random_serial_number())
                .not_valid_before(start).not_valid_after(end)
                .add_extension(x509.SubjectAlternativeName(alt_names), critical=False)
                .sign(ca_key, hashes.SHA256()))
        cert_path = os.path.join(folder, label + ".pem")
        key_path = os.path.join(folder, label + ".key")
        write_pem(cert_path, cert.public_bytes(serialization.Encoding.PEM))
        write_pem(key_path, key.private_bytes(serialization.Encoding.PEM,
                                              serialization.PrivateFormat.PKCS8,
                                              serialization.NoEncryption()))
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert_path, key_path)
        return context

    local = server_context("localhost", [x509.DNSName("localhost"),
                                         x509.IPAddress(ipaddress.ip_address("127.0.0.1"))])
    other = server_context("elsewhere", [x509.DNSName("mail.elsewhere.test")])
    return local, other


def parse(data):
    message = email.message_from_bytes(data, policy=email.policy.default)
    headers = {}
    for key in message.keys():
        headers.setdefault(key.lower(), []).append(str(message[key]))
    body = message.get_body(preferencelist=("plain", "html"))
    attachments = []
    for part in message.iter_attachments():
        attachments.append({"filename": part.get_filename(),
                            "type": part.get_content_type(),
                            "charset": part.get_content_charset(),
                            "content": part.get_content()})
    defects = [str(d) for part in message.walk() for d in part.defects]
    return {"headers": headers,
            "body": body.get_content() if body is not None else None,
            "bodyType": body.get_content_type() if body is not None else None,
            "attachments": attachments,
            "defects": defects}


class Saver:
    counter = itertools.count(1)
    lock = threading.Lock()

    def __init__(self, folder, listener, refuse, user, password):
        self.folder = folder
        self.listener = listener
        self.refuse = {a.lower() for a in refuse}
        self.user = user
        self.password = password

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refuse:
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_AUTH(self, server, session, envelope, args):
        with self.lock:
            with open(os.path.join(os.path.dirname(self.folder), "auth.log"), "a") as f:
                f.write("%s %s\n" % (self.listener, args[0] if args else ""))
        return MISSING

    def authenticate(self, server, session, envelope, mechanism, auth_data):
        ok = (getattr(auth_data, "login", b"") == self.user.encode()
              and getattr(auth_data, "password", b"") == self.password.encode())
        return AuthResult(success=ok, handled=False)

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            n = next(self.counter)
        base = os.path.join(self.folder, "%06d" % n)
        data = envelope.original_content or envelope.content
        with open(base + ".json.part", "w") as f:
            json.dump({"listener": self.listener,
                       "connection": "%s:%s" % tuple(session.peer[:2]),
                       "from": envelope.mail_from,
                       "recipients": envelope.rcpt_tos,
                       "parsed": parse(data)}, f)
        with open(base + ".eml.part", "wb") as f:
            f.write(data)
        os.replace(base + ".eml.part", base + ".eml")
        os.replace(base + ".json.part", base + ".json")
        return "250 Message accepted for delivery"


def main():
    warnings.simplefilter("ignore")
    logging.disable(logging.WARNING)
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--refuse", default="")
    parser.add_argument("--user", default="pool")
    parser.add_argument("--password", default="secret")
    args = parser.parse_args()

    mail = os.path.join(args.dir, "mail")
    os.makedirs(mail, exist_ok=True)
    refuse = [a for a in args.refuse.split(",") if a]
    local, other = make_certificates(args.dir)

    def saver(listener):
        return Saver(mail, listener, refuse, args.user, args.password)

    controllers = {}

    def start(label, **kwargs):
        handler = saver(label)
        if kwargs.pop("auth", False):
            kwargs.update(authenticator=handler.authenticate, auth_required=True)
        controller = Controller(handler, hostname="127.0.0.1", port=free_port(),
                                server_hostname="mail.test", **kwargs)
        controller.start()
        controllers[label] = controller

    start("plain")
    start("starttls", tls_context=local, require_starttls=True, auth=True)
    # aiosmtpd counts only STARTTLS as encryption; this listener is TLS from the start.
    start("smtps", ssl_context=local, auth=True, auth_require_tls=False)
    start("wrongname", tls_context=other, require_starttls=True, auth=True)

    ready = {label: c.port for label, c in controllers.items()}
    ready["ca"] = os.path.join(args.dir, "ca.pem")
    print("READY " + json.dumps(ready), flush=True)
    try:
        sys.stdin.read()  # the test closes our input when it is done
    finally:
        for c in controllers.values():
            c.stop()


if __name__ == "__main__":
    main()
