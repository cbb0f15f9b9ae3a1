<?php
// Shared code of the server's scripts: settings, the database, request checks,
// the web-entry record and the reply helpers. Not a page of its own.
declare(strict_types=1);

if (!defined('TH_SERVER')) {
    http_response_code(404);
    exit;
}

const TH_MAX_REQUEST_BYTES = 65536;
const TH_MAX_NAME = 100;
const TH_MAX_EMAIL = 254;
const TH_MAX_INFO = 1000;
const TH_MAX_TIEBREAKER = 20;
const TH_MAX_TITLE = 200;
const TH_MAX_KEY = 254;
const TH_MAX_FILE_ID = 16;
const TH_MAX_PASSWORD = 128;
const TH_MIN_PASSWORD = 4;
const TH_GAMES = 67;
const TH_MAX_TEAM_ID = 68;
const TH_MAX_BRACKETS_PER_FILE = 20000;
const TH_MAX_DELETE_IDS = 20000;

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

// ---- database -------------------------------------------------------------

function th_db(): PDO
{
    static $db = null;
    if ($db !== null) {
        return $db;
    }
    try {
        $db = new PDO('sqlite:' . th_data_dir() . '/tallyhouse.sqlite', null, null, [
            PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION,
            PDO::ATTR_DEFAULT_FETCH_MODE => PDO::FETCH_ASSOC,
            PDO::ATTR_EMULATE_PREPARES => false,
        ]);
        $db->exec('PRAGMA busy_timeout = 5000');
        $db->exec('PRAGMA foreign_keys = ON');
        $db->exec('CREATE TABLE IF NOT EXISTS managers (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            mgr_key TEXT NOT NULL UNIQUE,
            password_hash TEXT NOT NULL,
            created TEXT NOT NULL)');
        $db->exec('CREATE TABLE IF NOT EXISTS brackets (
            row_id INTEGER PRIMARY KEY AUTOINCREMENT,
            mgr_id INTEGER NOT NULL REFERENCES managers(id),
            file_id TEXT NOT NULL,
            name TEXT NOT NULL,
            email TEXT NOT NULL,
            data TEXT NOT NULL,
            time TEXT NOT NULL)');
        $db->exec('CREATE INDEX IF NOT EXISTS brackets_file ON brackets (mgr_id, file_id)');
        $db->exec('CREATE TABLE IF NOT EXISTS results (
            name TEXT PRIMARY KEY,
            value TEXT NOT NULL,
            updated TEXT NOT NULL)');
        $db->exec('CREATE TABLE IF NOT EXISTS attempts (
            bucket TEXT NOT NULL,
            client TEXT NOT NULL,
            at INTEGER NOT NULL)');
        $db->exec('CREATE INDEX IF NOT EXISTS attempts_client ON attempts (bucket, client, at)');
    } catch (PDOException $e) {
        th_fail(500, 'Server error: the database cannot be opened.');
    }
    return $db;
}

function th_now(): string
{
    return gmdate('Y-m-d H:i:s');
}

// ---- requests -------------------------------------------------------------

// Refuses anything but a POST of modest size.
function th_require_post(): void
{
    if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
        header('Allow: POST');
        th_fail(405, 'This address accepts form posts only.');
    }
    $length = (int)($_SERVER['CONTENT_LENGTH'] ?? 0);
    if ($length > TH_MAX_REQUEST_BYTES) {
        th_fail(413, 'The request is too large.');
    }
}

// A posted text field: missing gives '', an array or invalid UTF-8 is refused,
// and a value longer than $max bytes is refused.
function th_field(string $name, int $max): string
{
    $v = $_POST[$name] ?? '';
    if (!is_string($v)) {
        th_fail(400, "Invalid request: the field $name is not a text.");
    }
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

function th_client(): string
{
    return (string)($_SERVER['REMOTE_ADDR'] ?? 'unknown');
}

// How often one client may act in a while: entry-form posts ("post"), account set-ups
// ("account") and refused logins ("denied").
function th_limit_of(string $bucket): array
{
    $window = th_int_setting('TH_POST_WINDOW', 600);
    $limit = $bucket === 'post' ? th_int_setting('TH_POST_LIMIT', 20) : th_int_setting('TH_AUTH_LIMIT', 30);
    return [$limit, $window];
}

// True when the client has used up its allowance in the bucket.
function th_limit_reached(string $bucket): bool
{
    [$limit, $window] = th_limit_of($bucket);
    $db = th_db();
    $now = time();
    $db->prepare('DELETE FROM attempts WHERE at < ?')->execute([$now - $window]);
    $q = $db->prepare('SELECT COUNT(*) FROM attempts WHERE bucket = ? AND client = ? AND at >= ?');
    $q->execute([$bucket, th_client(), $now - $window]);
    return (int)$q->fetchColumn() >= $limit;
}

function th_count_attempt(string $bucket): void
{
    th_db()->prepare('INSERT INTO attempts (bucket, client, at) VALUES (?, ?, ?)')
        ->execute([$bucket, th_client(), time()]);
}

// Counts this entry-form post against the client's allowance; refuses when it is spent.
function th_rate_limit(): void
{
    if (th_limit_reached('post')) {
        th_fail_page(429, 'Too many submissions', 'Too many brackets were sent from your address in a short time. Please try again later.');
    }
    th_count_attempt('post');
}

// ---- validation -----------------------------------------------------------

function th_valid_email(string $s): bool
{
    return $s !== '' && strlen($s) <= TH_MAX_EMAIL
        && filter_var($s, FILTER_VALIDATE_EMAIL) !== false;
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

// Removes every field label of the web-entry record and every value end, in any
// letter case, until none is left, so a value can never open or close a field.
function th_strip_labels(string $s): string
{
    $pattern = '/JavaName:|JavaEmail:|JavaInfo[1-5]:|JavaTiebreaker:|JavaData:|:END/i';
    do {
        $before = $s;
        $s = (string)preg_replace($pattern, '', $s);
    } while ($s !== $before);
    return $s;
}

// Picks posted as comma-separated team IDs, one per game; rebuilt from integers.
// Returns null when an item is not a whole number from 0 to 68 or there are too many.
function th_parse_picks(string $text): ?array
{
    $text = trim($text);
    if ($text === '') {
        return null;
    }
    $items = explode(',', $text);
    if (count($items) > TH_GAMES) {
        return null;
    }
    $picks = [];
    foreach ($items as $item) {
        $item = trim($item);
        if ($item === '') {
            $picks[] = 0;
            continue;
        }
        if (!ctype_digit($item) || strlen($item) > 2 || (int)$item > TH_MAX_TEAM_ID) {
            return null;
        }
        $picks[] = (int)$item;
    }
    return $picks;
}

// The bracket that a web entry form posts, checked field by field.
// Fields: field0 (name), field1 (e-mail), field2-field6 (info 1-5), tiebreaker,
// picks (or JavaData), confirmEmail.
function th_posted_bracket(): array
{
    $name = trim(th_strip_labels(th_strip_controls(th_field('field0', TH_MAX_NAME * 4))));
    if ($name === '') {
        th_fail_page(400, 'Bracket not sent', 'Please enter your name.');
    }
    if (strlen($name) > TH_MAX_NAME) {
        th_fail_page(400, 'Bracket not sent', 'The name is too long.');
    }
    $email = preg_replace('/\s+/', '', th_field('field1', TH_MAX_EMAIL));
    if ($email !== '' && !th_valid_email($email)) {
        th_fail_page(400, 'Bracket not sent', 'Please enter a valid e-mail address.');
    }
    $confirm = preg_replace('/\s+/', '', th_field('confirmEmail', TH_MAX_EMAIL));
    if (isset($_POST['confirmEmail']) && strcasecmp($confirm, $email) !== 0) {
        th_fail_page(400, 'Bracket not sent', 'The two e-mail addresses do not match.');
    }
    $info = [];
    for ($i = 2; $i <= 6; $i++) {
        $info[] = th_strip_labels(th_strip_controls(th_field("field$i", TH_MAX_INFO), true));
    }
    $tie = preg_replace('/\s+/', '', th_strip_labels(th_field('tiebreaker', TH_MAX_TIEBREAKER)));
    $picksText = isset($_POST['picks']) ? th_field('picks', 1024) : th_field('JavaData', 1024);
    $picks = th_parse_picks($picksText);
    if ($picks === null) {
        th_fail_page(400, 'Bracket not sent', 'The bracket is not complete or not valid.');
    }
    return ['name' => $name, 'email' => $email, 'info' => $info, 'tie' => $tie, 'picks' => $picks];
}

// The web-entry record of a bracket: labelled fields, each value closed by ":END".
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

// ---- accounts -------------------------------------------------------------

// The manager whose key, ID and password match, or null. Always spends the time
// of one password check, whether the account exists or not.
function th_authenticate(string $key, string $id, string $password): ?array
{
    static $dummy = null;
    if (th_limit_reached('denied')) {
        th_fail(429, 'Database Access denied: too many refused attempts from your address. Try again later.');
    }
    $row = null;
    if ($key !== '' && ctype_digit($id)) {
        $q = th_db()->prepare('SELECT id, password_hash FROM managers WHERE mgr_key = ? AND id = ?');
        $q->execute([$key, (int)$id]);
        $row = $q->fetch() ?: null;
    }
    if ($row === null) {
        $dummy ??= password_hash('no account', PASSWORD_DEFAULT);
        password_verify($password, $dummy);
        th_count_attempt('denied');
        return null;
    }
    if (!password_verify($password, $row['password_hash'])) {
        th_count_attempt('denied');
        return null;
    }
    return $row;
}

// The posted account fields of a database request (poolMgrID, poolFileID, password,
// poolMgrKey): the manager's ID and the pool file's index, or the refusal.
function th_authenticated_file(): array
{
    $mgrId = th_field('poolMgrID', 20);
    $fileId = th_field('poolFileID', TH_MAX_FILE_ID);
    $password = th_field('password', TH_MAX_PASSWORD);
    $key = th_field('poolMgrKey', TH_MAX_KEY);
    $manager = th_authenticate($key, $mgrId, $password);
    if ($manager === null || !th_valid_file_id($fileId)) {
        th_fail(403, 'Database Access denied.');
    }
    return [(int)$manager['id'], $fileId];
}

// The manager with this key and ID (no password: entry forms post to it), or null.
function th_manager(string $key, string $id): ?array
{
    if ($key === '' || !ctype_digit($id)) {
        return null;
    }
    $q = th_db()->prepare('SELECT id FROM managers WHERE mgr_key = ? AND id = ?');
    $q->execute([$key, (int)$id]);
    return $q->fetch() ?: null;
}

function th_valid_file_id(string $s): bool
{
    return $s !== '' && strlen($s) <= TH_MAX_FILE_ID && preg_match('/^[0-9.]+$/', $s) === 1;
}

// ---- mail -----------------------------------------------------------------

// One header value: refused when it holds CR, LF or NUL; encoded when not ASCII.
function th_header_value(string $v): string
{
    if (preg_match('/[\r\n\0]/', $v)) {
        th_fail_page(400, 'Bracket not sent', 'A line break is not allowed in the pool title or an address.');
    }
    if (preg_match('/[^\x20-\x7E]/', $v)) {
        return '=?UTF-8?B?' . base64_encode($v) . '?=';
    }
    return $v;
}

// The one or two recipients of a mailed bracket, each checked; the page refuses others.
function th_mail_recipients(string $recipients): array
{
    th_header_value($recipients);
    $to = [];
    foreach (explode(',', $recipients) as $addr) {
        $addr = trim($addr);
        if ($addr !== '') {
            $to[] = $addr;
        }
    }
    if (count($to) < 1 || count($to) > 2) {
        th_fail_page(400, 'Bracket not sent', 'The form must name one or two recipients.');
    }
    foreach ($to as $addr) {
        if (!th_valid_email($addr)) {
            th_fail_page(400, 'Bracket not sent', 'The recipient address of this form is not valid.');
        }
    }
    return $to;
}

// The subject of a mailed bracket; refused when the title holds a line break.
function th_mail_subject(string $title): string
{
    $title = trim(th_strip_labels($title));
    return th_header_value('Tallyhouse Web Entry: ' . ($title === '' ? 'Tallyhouse' : $title));
}

// Sends the bracket record to the checked recipients. Returns success.
function th_send_bracket_mail(array $to, string $title, array $bracket): bool
{
    $subject = th_mail_subject($title);
    $from = th_setting('TH_MAIL_FROM', 'webentry@localhost.localdomain');
    if (!th_valid_email($from)) {
        th_fail_page(500, 'Bracket not sent', 'The server has no valid sender address.');
    }
    $headers = [
        'From' => th_header_value($from),
        'MIME-Version' => '1.0',
        'Content-Type' => 'text/plain; charset=UTF-8',
        'Content-Transfer-Encoding' => '8bit',
        'X-Mailer' => 'Tallyhouse Web Entry',
    ];
    if ($bracket['email'] !== '') {
        $headers['Reply-To'] = th_header_value($bracket['email']);
    }
    $body = 'Pool: ' . th_strip_controls(th_strip_labels($title)) . "\n"
        . 'Sent: ' . th_now() . " UTC\n\n"
        . th_bracket_record($bracket) . "\n";
    return mail(implode(', ', $to), $subject, $body, $headers);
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

function th_page(int $status, string $title, string $message): never
{
    http_response_code($status);
    header('Content-Type: text/html; charset=utf-8');
    header('X-Content-Type-Options: nosniff');
    header("Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'");
    header('Cache-Control: no-store');
    echo "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" . th_html($title)
        . "</title></head>\n<body><h1>" . th_html($title) . '</h1><p>' . th_html($message)
        . "</p></body></html>\n";
    exit;
}

function th_fail_page(int $status, string $title, string $message): never
{
    th_page($status, $title, $message);
}

// After a bracket was accepted: to the posted page when it is an http(s) address.
function th_finish_entry(string $redirect, string $message): never
{
    $redirect = trim($redirect);
    if ($redirect !== '' && preg_match('#^https?://[^\s\x00-\x1F\x7F]+$#i', $redirect)
        && filter_var($redirect, FILTER_VALIDATE_URL) !== false) {
        header('Location: ' . $redirect, true, 303);
        header('Content-Type: text/plain; charset=utf-8');
        echo $message;
        exit;
    }
    th_page(200, 'Bracket received', $message);
}
