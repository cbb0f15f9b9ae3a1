#!/usr/bin/env bash
# Installs the Debian packages the project needs, skipping those already installed.
#   scripts/install-deps.sh            everything to build, run and test
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ ccache pkg-config
    # the linker of every build (cmake/Toolchain.cmake): far quicker than the default one
    lld
    qt6-base-dev qt6-base-dev-tools
    # the HTML viewer and the documentation browser
    qt6-webengine-dev
    libcurl4-openssl-dev qtkeychain-qt6-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # run the application without a desktop, and its fonts
    xvfb xauth fonts-liberation
    # the web server and the mail and FTP servers the tests start
    php-cli php-sqlite3 php-intl python3-aiosmtpd python3-pyftpdlib python3-openssl
    # the test certificates of the SMTP servers
    python3-cryptography
    # the libFuzzer targets (fuzz/)
    clang libclang-rt-14-dev
    # printed pages read back with the positions of their words (pdftotext, pdftoppm)
    poppler-utils
    # the generated web pages and the web entry form checked in a real browser
    chromium chromium-driver python3-selenium
    # the desktop integration checked after installing it (desktop-file-validate,
    # xmllint, update-mime-database)
    desktop-file-utils libxml2-utils shared-mime-info
    # a real Secret Service keyring for the keyring tests, on a private session bus
    gnome-keyring dbus-daemon libsecret-tools
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
