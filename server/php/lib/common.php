<?php
// Shared code of the server's scripts: settings, error handling, request checks,
// the web-entry record and the reply helpers. Not a page of its own.
// database.php (accounts, limits), bracket.php (picks, tournaments) and mail.php
// (confirmed addresses, held brackets) are loaded with it.
declare(strict_types=1);

if (!defined('TH_SERVER')) {
    http_response_code(404);
    exit;
}

// Clients never see an error message, a stack trace or an argument: failures go to
// the server's log, and the client gets a short sentence (see th_on_exception).
ini_set('display_errors', '0');
ini_set('display_startup_errors', '0');
ini_set('log_errors', '1');
ini_set('zend.exception_ignore_args', '1');

const TH_MAX_REQUEST_BYTES = 65536;
const TH_MAX_NAME = 100;
const TH_MAX_EMAIL = 254;
const TH_MAX_INFO = 1000;
const TH_MAX_TIEBREAKER = 20;
const TH_MAX_TITLE = 200;
const TH_MAX_KEY = 254;
const TH_MAX_FILE_ID = 16;
const TH_MAX_PASSWORD = 128;
const TH_MIN_PASSWORD = 8;
const TH_MAX_URL = 2048;
const TH_GAMES = 67;
const TH_MAX_TEAM_ID = 68;
const TH_MAX_BRACKETS_PER_FILE = 20000;
const TH_MAX_DELETE_IDS = 20000;
const TH_MAX_ROW_ID_DIGITS = 18;
// A delete of TH_MAX_DELETE_IDS rows of the longest IDs, each comma sent as "%2C",
// with room for the account fields: the cap of deleteBrackets.php.
const TH_MAX_DELETE_BYTES = TH_MAX_DELETE_IDS * (TH_MAX_ROW_ID_DIGITS + 3) + TH_MAX_REQUEST_BYTES;

// ---- settings -------------------------------------------------------------

// A server setting: the environment variable, else the line "name=value" of
// config.ini in the data folder, else the default.
function th_setting(string $name, string $default = ''): string
{
    $env = getenv($name);
    if ($env !== false && $env !== '') {
        return $env;
    }
    static $ini = null;
    if ($ini === null) {
        $ini = [];
        $file = th_data_dir(false) . '/config.ini';
        if (is_file($file)) {
            $parsed = parse_ini_file($file, false, INI_SCANNER_RAW);
            if (is_array($parsed)) {
                $ini = $parsed;
            }
        }
    }
    return isset($ini[$name]) && $ini[$name] !== '' ? (string)$ini[$name] : $default;
}

// The folder that holds the database, outside the document root.
function th_data_dir(bool $create = true): string
{
    $env = getenv('TH_SERVER_DATA');
    $dir = ($env !== false && $env !== '') ? $env : dirname(__DIR__, 3) . '/server-data';
    if ($create && !is_dir($dir) && !mkdir($dir, 0700, true) && !is_dir($dir)) {
        th_fail(500, 'Server error: the data folder cannot be created.');
    }
    return $dir;
}

function th_int_setting(string $name, int $default): int
{
    $v = th_setting($name, (string)$default);
    return ctype_digit($v) ? (int)$v : $default;
}

// A setting of whole seconds that must lie from $min to $max: any other value is
// named in the log (once a request) and the default used.
function th_seconds_setting(string $name, int $default, int $min, int $max): int
{
    static $told = [];
    $v = th_setting($name, (string)$default);
    if (preg_match('/^[0-9]{1,6}$/', $v) === 1 && (int)$v >= $min && (int)$v <= $max) {
        return (int)$v;
    }
    if (!isset($told[$name])) {
        $told[$name] = true;
        error_log("Tallyhouse server: $name must be a whole number of seconds from $min to $max; "
            . "the value set is not, and the default of $default is used.");
    }
    return $default;
}

// The server's clock: the time now, moved on by TH_CLOCK_OFFSET seconds (0 unless
// a test sets it in config.ini to let the hours of the limits pass without waiting).
function th_time(): int
{
    return time() + th_int_setting('TH_CLOCK_OFFSET', 0);
}

// ---- errors ---------------------------------------------------------------

// What the reply says once the request has kept something (a bracket stored or held
// for mailing), set right after the commit that kept it; null before. A failure
// after that point must not tell the client that nothing was changed: one who
// tried again would send the bracket twice.
function th_kept(?string $message = null, string $title = 'Bracket received'): ?array
{
    static $kept = null;
    if ($message !== null) {
        $kept = [$title, $message];
    }
    return $kept;
}

// The last word on anything thrown: a database that is locked, full or broken
// answers 503 (try again), anything else 500; the details go to the log only. Once
// something was kept (th_kept), the reply says what.
function th_on_exception(Throwable $e): void
{
    $database = $e instanceof PDOException;
    error_log(sprintf('Tallyhouse server: %s in %s: %s: %s', $database ? 'database error' : 'error',
        basename((string)($_SERVER['SCRIPT_NAME'] ?? '?')), get_class($e), $e->getMessage()));
    if (headers_sent()) {
        exit;
    }
    if (th_kept() !== null) {
        th_page(200, ...th_kept());
    }
    if ($database) {
        header('Retry-After: 5');
        th_fail(503, 'The server is busy. Nothing was changed; please try again in a moment.');
    }
    th_fail(500, 'Server error. Nothing was changed; please try again later.');
}
set_exception_handler('th_on_exception');

if (!class_exists('Normalizer') || !class_exists('Transliterator')) {
    error_log('Tallyhouse server: the PHP intl extension (Debian package php-intl) is missing.');
    th_fail(500, 'Server error: the server is not set up completely.');
}

// ---- requests -------------------------------------------------------------

// Refuses anything but a form post of at most $maxBytes, and reads the form itself:
// the body is read with the cap whatever the headers say (a chunked body has no
// length to check beforehand).
function th_require_post(int $maxBytes = TH_MAX_REQUEST_BYTES): void
{
    if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
        header('Allow: POST');
        th_fail(405, 'This address accepts form posts only.');
    }
    $declared = $_SERVER['CONTENT_LENGTH'] ?? '';
    if ($declared !== '' && (!ctype_digit((string)$declared) || (int)$declared > $maxBytes)) {
        th_fail(413, 'The request is too large.');
    }
    $type = strtolower(trim(explode(';', (string)($_SERVER['CONTENT_TYPE'] ?? ''))[0]));
    if ($type === 'multipart/form-data') {
        // PHP has read these itself; only a declared length can be checked.
        if ($declared === '') {
            th_fail(411, 'A form post needs a length.');
        }
        return;
    }
    if ($type !== '' && $type !== 'application/x-www-form-urlencoded') {
        th_fail(415, 'This address accepts form posts only.');
    }
    $in = fopen('php://input', 'rb');
    $body = $in === false ? '' : (string)stream_get_contents($in, $maxBytes + 1);
    if ($in !== false) {
        fclose($in);
    }
    if (strlen($body) > $maxBytes) {
        th_fail(413, 'The request is too large.');
    }
    $form = [];
    parse_str($body, $form);
    $_POST = $form;
}

// A parameter of the request ($_POST or $_GET) as text, or null when it is missing or
// not a text: an array (x[]=1 or x[k]=1) counts as absent in every script.
function th_param(array $source, string $name): ?string
{
    $v = $source[$name] ?? null;
    return is_string($v) ? $v : null;
}

// True when the post has the field as text (th_param).
function th_has_field(string $name): bool
{
    return th_param($_POST, $name) !== null;
}

// A posted text field: missing (or an array) gives '', invalid UTF-8 is refused,
// and a value longer than $max bytes is refused.
function th_field(string $name, int $max): string
{
    $v = th_param($_POST, $name) ?? '';
    if (strlen($v) > $max) {
        th_fail(400, "Invalid request: the field $name is too long.");
    }
    if ($v !== '' && !preg_match('//u', $v)) {
        th_fail(400, "Invalid request: the field $name is not UTF-8 text.");
    }
    if (strpos($v, "\0") !== false) {
        th_fail(400, "Invalid request: the field $name holds a NUL character.");
    }
    return $v;
}

// A field of the query string, checked as th_field checks a posted one.
function th_query_field(string $name, int $max): string
{
    $v = th_param($_GET, $name) ?? '';
    if (strlen($v) > $max || ($v !== '' && !preg_match('//u', $v)) || th_has_control($v)) {
        th_fail(400, "Invalid request: the field $name is not valid.");
    }
    return $v;
}

// The client as every per-client limit counts it: an IPv4 address as it is, an IPv6
// address by its /64 ("2001:db8:1:2::/64"), since one host or home network is given a
// whole /64 and may send from any address in it; an IPv4 address that a dual-stack
// listener reports in IPv6 form ("::ffff:192.0.2.7") as the IPv4 address.
function th_client(): string
{
    $address = (string)($_SERVER['REMOTE_ADDR'] ?? 'unknown');
    if (filter_var($address, FILTER_VALIDATE_IP, FILTER_FLAG_IPV6) === false) {
        return $address;
    }
    $bytes = (string)inet_pton($address);
    if (str_starts_with($bytes, str_repeat("\0", 10) . "\xff\xff")) {
        return (string)inet_ntop(substr($bytes, 12));
    }
    return inet_ntop(substr($bytes, 0, 8) . str_repeat("\0", 8)) . '/64';
}

// ---- this server's own address ---------------------------------------------

// The folder of the site on this host ("/" or "/folder/"): two levels above php/database/.
function th_base_path(): string
{
    $dir = str_replace('\\', '/', dirname((string)($_SERVER['SCRIPT_NAME'] ?? '/x/x/x'), 3));
    return rtrim($dir, '/') . '/';
}

// The address of the site as mail links give it: TH_PUBLIC_URL, else the name and
// port that the server itself is set up with (never the Host header of a request,
// which a poster chooses).
function th_public_base(): string
{
    $set = trim(th_setting('TH_PUBLIC_URL'));
    if ($set !== '' && preg_match('#^https?://[^\s/?\#]+(/[^\s?\#]*)?$#i', $set)) {
        return rtrim($set, '/') . '/';
    }
    $https = !empty($_SERVER['HTTPS']) && strtolower((string)$_SERVER['HTTPS']) !== 'off';
    $host = (string)($_SERVER['SERVER_NAME'] ?? 'localhost');
    $port = (int)($_SERVER['SERVER_PORT'] ?? 0);
    $default = $https ? 443 : 80;
    return ($https ? 'https://' : 'http://') . $host . ($port > 0 && $port !== $default ? ":$port" : '')
        . th_base_path();
}

// "host:port" of an address in lower case, the port given or the scheme's own.
function th_authority(string $scheme, string $host, ?int $port): string
{
    $port ??= strtolower($scheme) === 'https' ? 443 : 80;
    return strtolower($host) . ':' . $port;
}

// The authorities this site answers under: the Host header of this request (the
// browser that follows a redirect sent it), the set-up name and TH_PUBLIC_URL.
function th_own_authorities(): array
{
    $https = !empty($_SERVER['HTTPS']) && strtolower((string)$_SERVER['HTTPS']) !== 'off';
    $scheme = $https ? 'https' : 'http';
    $own = [];
    foreach ([(string)($_SERVER['HTTP_HOST'] ?? ''), th_public_base()] as $i => $text) {
        $parts = parse_url($i === 0 ? "$scheme://$text/" : $text);
        if (is_array($parts) && isset($parts['host'])) {
            $own[] = th_authority($parts['scheme'] ?? $scheme, $parts['host'], $parts['port'] ?? null);
        }
    }
    return $own;
}

// True for an http(s) address without spaces or control characters.
function th_valid_web_address(string $url): bool
{
    return $url !== '' && strlen($url) <= TH_MAX_URL && preg_match('#^https?://[^\s\x00-\x1F\x7F]+$#i', $url) === 1
        && filter_var($url, FILTER_VALIDATE_URL) !== false;
}

// A redirect after an accepted bracket goes only to this site's own root or sent page,
// or to an address registered for the manager's account ($mgrId).
function th_redirect_allowed(string $url, ?int $mgrId): bool
{
    if (!th_valid_web_address($url)) {
        return false;
    }
    if ($mgrId !== null && th_redirect_registered($mgrId, $url)) {
        return true;
    }
    $parts = parse_url($url);
    if (!is_array($parts) || !isset($parts['host']) || isset($parts['user']) || isset($parts['pass'])) {
        return false;
    }
    $authority = th_authority($parts['scheme'], $parts['host'], $parts['port'] ?? null);
    if (!in_array($authority, th_own_authorities(), true)) {
        return false;
    }
    $path = $parts['path'] ?? '/';
    $base = th_base_path();
    return $path === $base || $path === $base . 'sent_picks.html' || $path === rtrim($base, '/');
}

// ---- validation -----------------------------------------------------------

// The one rule for e-mail addresses, the same as the application's: a local part of
// dot-atom text (letters, digits and !#$%&'*+/=?^_`{|}~- in dot-separated atoms, no
// quotes, at most 64 characters), "@", and a domain of at least two dot-separated
// labels of letters, digits and hyphens, none starting or ending with a hyphen (a
// domain that is not ASCII in its xn-- form); at most 254 characters in all. No IP
// literals, no quoted strings, no comments.
function th_valid_email(string $s): bool
{
    $atom = "[A-Za-z0-9!#$%&'*+\\/=?^_`{|}~-]+";
    $label = '[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?';
    if (strlen($s) > TH_MAX_EMAIL || !preg_match(";^($atom(?:\\.$atom)*)@$label(?:\\.$label)+\\z;D", $s, $m)) {
        return false;
    }
    return strlen($m[1]) <= 64;
}

function th_has_control(string $s): bool
{
    return preg_match('/[\x00-\x1F\x7F]/', $s) === 1;
}

// Removes control characters; keeps line breaks when $keepLines.
function th_strip_controls(string $s, bool $keepLines = false): string
{
    $s = str_replace("\r\n", "\n", $s);
    return (string)preg_replace($keepLines ? '/[\x00-\x09\x0B-\x1F\x7F]/' : '/[\x00-\x1F\x7F]/', '', $s);
}

// The labels of the web-entry record and its value end, in any ASCII letter case: the
// program's own definition, which a test keeps this copy equal to.
const TH_RECORD_LABEL = ':[Ee][Nn][Dd]|[Jj][Aa][Vv][Aa][Nn][Aa][Mm][Ee]:|[Jj][Aa][Vv][Aa][Ee][Mm][Aa][Ii][Ll]:|[Jj][Aa][Vv][Aa][Ii][Nn][Ff][Oo][1-5]:|[Jj][Aa][Vv][Aa][Tt][Ii][Ee][Bb][Rr][Ee][Aa][Kk][Ee][Rr]:|[Jj][Aa][Vv][Aa][Dd][Aa][Tt][Aa]:';

// A text as the program's import reads it: its import box makes line breaks of CR,
// U+2028, U+2029, U+FDD0 and U+FDD1; the import removes NUL, decodes "=" codes of
// punctuation, drops every other "=", and removes character 3, line breaks and TABs.
function th_as_read(string $s): string
{
    $s = str_replace(["\r", "\u{2028}", "\u{2029}", "\u{FDD0}", "\u{FDD1}"], "\n", $s);
    $s = str_replace("\0", '', $s);
    $s = (string)preg_replace_callback('/=([0-9A-Fa-f]{2})?/', function (array $m): string {
        if (!isset($m[1])) {
            return '';
        }
        $c = chr((int)hexdec($m[1]));
        return strpbrk($c, " !\"#$%&'()*+,-./:;<>?@^_`{|}~") !== false ? $c : $m[1];
    }, $s);
    return str_replace(["\x03", "\n", "\t"], '', $s);
}

// The first record label or value end that a value holds as the import reads it,
// the ":END" that closes the value included ("Fan of JavaData" holds "JavaData:");
// null when it holds none.
function th_label_in(string $value): ?string
{
    $read = th_as_read($value);
    if (preg_match('/' . TH_RECORD_LABEL . '/', $read . ':END', $m, PREG_OFFSET_CAPTURE)
        && $m[0][1] < strlen($read)) {
        return $m[0][0];
    }
    return null;
}

// A text that goes into mail before the records (the pool title) with no label or
// value end as the import reads it, its control characters removed or not: unchanged
// when it holds none, else without control characters, read as the import reads it
// and stripped of them until none is left.
function th_strip_labels(string $s): string
{
    $bare = th_strip_controls($s);
    if (th_label_in($s) === null && th_label_in($bare) === null) {
        return $s;
    }
    $s = th_as_read($bare);
    do {
        $before = $s;
        $s = (string)preg_replace('/' . TH_RECORD_LABEL . '/', '', $s);
    } while ($s !== $before);
    return $s;
}

// The length of a text in characters (code points).
function th_char_count(string $s): int
{
    return (int)preg_match_all('/./us', $s);
}

// A pool manager key as the server keeps it: trimmed, Unicode NFC, lower case.
// Null for a key that is empty, too long or holds an invisible character (control,
// format, unassigned or private-use characters, spaces other than the plain space,
// fillers and variation selectors), which would make two keys look alike.
function th_normalise_key(string $key): ?string
{
    static $lower = null;
    $key = trim($key);
    if ($key === '' || strlen($key) > TH_MAX_KEY || !preg_match('//u', $key)) {
        return null;
    }
    $invisible = '/[\p{Cc}\p{Cf}\p{Co}\p{Cs}\p{Cn}\p{Zl}\p{Zp}\x{00A0}\x{1680}\x{2000}-\x{200A}\x{202F}'
        . '\x{205F}\x{3000}\x{034F}\x{115F}\x{1160}\x{17B4}\x{17B5}\x{180B}-\x{180F}\x{3164}\x{FE00}-\x{FE0F}'
        . '\x{FFA0}\x{E0100}-\x{E01EF}]/u';
    if (preg_match($invisible, $key)) {
        return null;
    }
    $lower ??= Transliterator::create('Any-Lower');
    $key = Normalizer::normalize($key, Normalizer::FORM_C);
    $key = $key === false ? false : $lower->transliterate($key);
    $key = $key === false ? false : Normalizer::normalize($key, Normalizer::FORM_C);
    if ($key === false || $key === '' || strlen($key) > TH_MAX_KEY || preg_match($invisible, $key)) {
        return null;
    }
    return $key;
}

// The web-entry record of a bracket: labelled fields, each value closed by ":END",
// each on a line of its own (th_posted_bracket made every value one line).
function th_bracket_record(array $b): string
{
    $lines = ['JavaName:' . $b['name'] . ':END', 'JavaEmail:' . $b['email'] . ':END'];
    foreach ($b['info'] as $i => $v) {
        if ($v !== '') {
            $lines[] = 'JavaInfo' . ($i + 1) . ':' . $v . ':END';
        }
    }
    if ($b['tie'] !== '') {
        $lines[] = 'JavaTiebreaker:' . $b['tie'] . ':END';
    }
    $lines[] = 'JavaData:' . implode(',', $b['picks']) . ':END';
    return implode("\n", $lines);
}

// The captions of the fields an entry form posts, as refusals name them: the form
// posts its own captions of fields 0-6 nowhere, so these are the usual ones.
const TH_ENTRY_CAPTIONS = ['field0' => 'Name', 'field1' => 'E-mail', 'field2' => 'Info 1', 'field3' => 'Info 2',
    'field4' => 'Info 3', 'field5' => 'Info 4', 'field6' => 'Info 5', 'confirmEmail' => 'Confirm Email',
    'tiebreaker' => 'Tiebreaker'];

// An entrant's field of at most $max bytes of UTF-8, or a refusal that names it by its caption.
function th_entry_raw(string $name, int $max): string
{
    $caption = TH_ENTRY_CAPTIONS[$name];
    $v = th_param($_POST, $name) ?? '';
    if (strlen($v) > $max) {
        th_fail_page(400, 'Bracket not sent', "$caption is too long.");
    }
    if ($v !== '' && !preg_match('//u', $v)) {
        th_fail_page(400, 'Bracket not sent', "$caption is not valid text.");
    }
    return $v;
}

// An entrant's text as typed, or a refusal that names the field by its caption: a
// text that the record or the pool cannot keep as it stands is refused. Control
// characters are refused; where $lines, line breaks are taken and become a blank
// (a run of them one blank, as the mail scripts and Just the Form make them), since
// the record keeps each value on one line: a line of the value could otherwise be
// read as mail structure (a mailbox's "From " line, headers).
function th_entry_text(string $name, int $max, bool $lines = false): string
{
    $caption = TH_ENTRY_CAPTIONS[$name];
    $v = th_entry_raw($name, $max);
    if (preg_match($lines ? '/[\x00-\x09\x0B\x0C\x0E-\x1F\x7F]/' : '/[\x00-\x1F\x7F]/', $v)) {
        th_fail_page(400, 'Bracket not sent', $lines ? "$caption cannot hold tabs or other control characters."
            : "$caption cannot hold tabs, line breaks or other control characters.");
    }
    return $lines ? (string)preg_replace('/[\r\n]+/', ' ', $v) : $v;
}

// The most a line of mail may hold, without its line end.
const TH_MAIL_LINE = 998;

// A text as it goes into mail: a line longer than mail allows is broken as mail
// programs break it and the program's import joins it again, after 998 bytes, the
// rest going on in a line that starts with a blank (as often as it takes). The
// break never cuts a UTF-8 character: when byte 998 is inside one, the line is
// broken before that character, so that every line is text of its own, also
// after a relay re-encodes the mail.
function th_mail_lines(string $text): string
{
    $out = [];
    foreach (explode("\n", $text) as $line) {
        while (strlen($line) > TH_MAIL_LINE) {
            $cut = th_mail_cut($line);
            $out[] = substr($line, 0, $cut);
            $line = ' ' . substr($line, $cut);
        }
        $out[] = $line;
    }
    return implode("\n", $out);
}

// Where th_mail_lines breaks a line longer than TH_MAIL_LINE: before the byte after
// the first TH_MAIL_LINE, or before the start of the character that byte continues
// (a UTF-8 character has at most three bytes after its first); after TH_MAIL_LINE
// bytes when no character starts there (bytes that are no UTF-8).
function th_mail_cut(string $line): int
{
    for ($cut = TH_MAIL_LINE; $cut > TH_MAIL_LINE - 4; $cut--) {
        if ((ord($line[$cut]) & 0xC0) !== 0x80) {
            return $cut;
        }
    }
    return TH_MAIL_LINE;
}

// Refuses a field's value as it goes into the record when the import would read a
// record label or value end in it.
function th_refuse_labels(string $name, string $value): void
{
    $label = th_label_in($value);
    if ($label !== null) {
        th_fail_page(400, 'Bracket not sent', TH_ENTRY_CAPTIONS[$name] . " cannot hold the text \"$label\".");
    }
}

// The bracket that a web entry form posts, checked field by field.
// Fields: field0 (name), field1 (e-mail), field2-field6 (info 1-5), tiebreaker,
// picks (or JavaData), confirmEmail, and from newer forms fieldTeams and firstFour
// (see th_posted_field). Blanks around the name and the tiebreaker, and white space
// in the e-mail addresses, are not part of them, and the line breaks of the info
// fields become blanks (th_entry_text); nothing else is changed. Each field is
// checked for labels as it then stands.
function th_posted_bracket(): array
{
    $name = trim(th_entry_text('field0', TH_MAX_NAME * 4), ' ');
    th_refuse_labels('field0', $name);
    if ($name === '') {
        th_fail_page(400, 'Bracket not sent', 'Please enter your name.');
    }
    if (strlen($name) > TH_MAX_NAME) {
        th_fail_page(400, 'Bracket not sent', 'Name is too long.');
    }
    $email = (string)preg_replace('/\s+/', '', th_entry_raw('field1', TH_MAX_EMAIL));
    th_refuse_labels('field1', $email);
    if ($email !== '' && !th_valid_email($email)) {
        th_fail_page(400, 'Bracket not sent', 'Please enter a valid e-mail address.');
    }
    $confirm = (string)preg_replace('/\s+/', '', th_entry_raw('confirmEmail', TH_MAX_EMAIL));
    if (th_has_field('confirmEmail') && strcasecmp($confirm, $email) !== 0) {
        th_fail_page(400, 'Bracket not sent', 'The two e-mail addresses do not match.');
    }
    $info = [];
    for ($i = 2; $i <= 6; $i++) {
        $info[] = th_entry_text("field$i", TH_MAX_INFO, true);
        th_refuse_labels("field$i", end($info));
    }
    $tie = trim(th_entry_text('tiebreaker', TH_MAX_TIEBREAKER), ' ');
    th_refuse_labels('tiebreaker', $tie);
    if (str_contains($tie, ' ')) {
        th_fail_page(400, 'Bracket not sent', 'Tiebreaker cannot hold blanks.');
    }
    $picksText = th_has_field('picks') ? th_field('picks', 1024) : th_field('JavaData', 1024);
    $picks = th_parse_picks($picksText);
    if ($picks === null) {
        th_fail_page(400, 'Bracket not sent', 'The bracket is not complete or not valid.');
    }
    $field = th_posted_field(th_field('fieldTeams', 1024), th_field('firstFour', 8));
    $fault = is_string($field) ? $field : th_posted_picks_fault($picks, $field);
    if ($fault !== null) {
        th_fail_page(400, 'Bracket not sent', "The bracket is not valid: $fault.");
    }
    return ['name' => $name, 'email' => $email, 'info' => $info, 'tie' => $tie, 'picks' => $picks];
}

// ---- replies --------------------------------------------------------------

// Text inside a reply element: no value can close an element or form a marker.
function th_element_text(string $s): string
{
    return strtr($s, ['&' => '&amp;', '<' => '&lt;', '>' => '&gt;', ' ' => '&#32;',
        "\r" => '&#13;', "\n" => '&#10;', "\t" => '&#9;']);
}

function th_element(string $name, string $value): string
{
    return "<$name>" . th_element_text($value) . "</$name>";
}

function th_html(string $s): string
{
    return htmlspecialchars($s, ENT_QUOTES | ENT_SUBSTITUTE | ENT_HTML5, 'UTF-8');
}

function th_text_reply(string $text, int $status = 200): never
{
    http_response_code($status);
    header('Content-Type: text/plain; charset=utf-8');
    header('X-Content-Type-Options: nosniff');
    header('Cache-Control: no-store');
    echo $text;
    exit;
}

// Scripts that browsers post to show their failures as pages.
function th_pages_for_errors(?bool $set = null): bool
{
    static $pages = false;
    if ($set !== null) {
        $pages = $set;
    }
    return $pages;
}

function th_fail(int $status, string $message): never
{
    if (th_pages_for_errors()) {
        th_page($status, 'Bracket not sent', $message);
    }
    th_text_reply($message, $status);
}

// A page of a title and a sentence; $extraHtml (already escaped markup) follows the sentence.
function th_page(int $status, string $title, string $message, string $extraHtml = ''): never
{
    http_response_code($status);
    header('Content-Type: text/html; charset=utf-8');
    header('X-Content-Type-Options: nosniff');
    header("Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'; form-action 'self'");
    header('Cache-Control: no-store');
    echo "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" . th_html($title)
        . "</title></head>\n<body><h1>" . th_html($title) . '</h1><p>' . th_html($message)
        . "</p>$extraHtml</body></html>\n";
    exit;
}

function th_fail_page(int $status, string $title, string $message): never
{
    th_page($status, $title, $message);
}

// After a bracket was accepted: to the posted page when it may be followed
// (th_redirect_allowed), else a short page.
function th_finish_entry(string $redirect, ?int $mgrId, string $message): never
{
    $redirect = trim($redirect);
    if ($redirect !== '' && th_redirect_allowed($redirect, $mgrId)) {
        header('Location: ' . $redirect, true, 303);
        header('Content-Type: text/plain; charset=utf-8');
        echo $message;
        exit;
    }
    th_page(200, 'Bracket received', $message);
}

require __DIR__ . '/database.php';
require __DIR__ . '/bracket.php';
require __DIR__ . '/mail.php';
