#!/usr/bin/python3
"""Re-encodes a saved mail message as a relay, a mail store or a web-mail
forward does: the message on stdin, its text (a single part) sent on in the
transfer encoding named by the first argument ("quoted-printable" or
"base64"), written by Python's email package to stdout. The bytes of the text
are kept as they are, whatever they hold."""
import email
import sys
from email import encoders

ENCODERS = {"quoted-printable": encoders.encode_quopri, "base64": encoders.encode_base64}


def main():
    encode = ENCODERS[sys.argv[1]]
    message = email.message_from_bytes(sys.stdin.buffer.read())
    text = message.get_payload(decode=True)
    del message["Content-Transfer-Encoding"]
    message.set_payload(text)
    encode(message)
    sys.stdout.buffer.write(message.as_bytes())


if __name__ == "__main__":
    main()
