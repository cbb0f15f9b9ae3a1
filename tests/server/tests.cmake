# Tests of the web server under server/, run against php -S on 127.0.0.1.
