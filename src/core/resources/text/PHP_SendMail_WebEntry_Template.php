<?php
// Mails a bracket posted by a Tallyhouse 2014 web entry form to the pool
// manager, and a short copy to the entrant's own address when the entrant gave
// a valid one. The manager's address and the page shown after a bracket was
// sent are fixed here: a posted field never chooses where mail goes or where
// the browser is sent. Needs PHP's mail() function.
//
// Posts are counted in a small file beside this script (or in the server's
// temporary folder when this folder cannot be written): at most
// $postsPerClient brackets from one client address in $postWindow seconds,
// and at most $copiesPerAddress copies to one entrant's address a day.
declare(strict_types=1);

$manager = '#ManagerEmail#';
$redirectPage = '#RedirectURL#';

$postWindow = 600;
$postsPerClient = 30;
$copiesPerAddress = 5;

const WF_MAX_NAME = 100;
const WF_MAX_EMAIL = 254;
const WF_MAX_INFO = 1000;
const WF_MAX_TIEBREAKER = 20;
const WF_MAX_TITLE = 200;

function wf_field(string $name, int $max): string
{
    $value = $_POST[$name] ?? '';
    if (!is_string($value)) {
        return '';
    }
    // Cut at $max bytes, never inside a character.
    $cut = substr($value, 0, $max);
    for ($k = 0; $k < 3 && $cut !== $value && $cut !== '' && !preg_match('//u', $cut); $k++) {
        $cut = substr($cut, 0, -1);
    }
    return $cut;
}

// One line of plain text: control characters (CR and LF among them) become spaces.
function wf_line(string $value): string
{
    return trim((string)preg_replace('/[\x00-\x1F\x7F]+/u', ' ', $value));
}

// The address rule of the program and its web server: a local part of dot-atom
// text (letters, digits and !#$%&'*+/=?^_`{|}~- in dot-separated atoms, at most 64
// characters), "@", and a domain of at least two dot-separated labels of letters,
// digits and inner hyphens; at most 254 characters. No quoted local parts, no IP
// literals, no comments.
function wf_valid_email(string $s): bool
{
    $atom = "[A-Za-z0-9!#$%&'*+\\/=?^_`{|}~-]+";
    $label = '[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?';
    if (strlen($s) > WF_MAX_EMAIL || !preg_match(";^($atom(?:\\.$atom)*)@$label(?:\\.$label)+\\z;D", $s, $m)) {
        return false;
    }
    return strlen($m[1]) <= 64;
}

// The labels of the bracket's record and its value end, in any ASCII letter case.
const WF_RECORD_LABEL = '#RecordLabel#';

// A value as the pool's import reads it: its import box makes line breaks of CR,
// U+2028, U+2029, U+FDD0 and U+FDD1; the import removes NUL, decodes "=" codes of
// punctuation, drops every other "=", and removes character 3, line breaks and TABs.
function wf_as_read(string $v): string
{
    $v = str_replace(["\r", "\u{2028}", "\u{2029}", "\u{FDD0}", "\u{FDD1}"], "\n", $v);
    $v = str_replace("\0", '', $v);
    $v = (string)preg_replace_callback('/=([0-9A-Fa-f]{2})?/', function (array $m): string {
        if (!isset($m[1])) {
            return '';
        }
        $c = chr((int)hexdec($m[1]));
        return strpbrk($c, " !\"#$%&'()*+,-./:;<>?@^_`{|}~") !== false ? $c : $m[1];
    }, $v);
    return str_replace(["\x03", "\n", "\t"], '', $v);
}

// Refuses a value that, as it stands in the record and is read by the pool's
// import, holds a record label or value end (the ":END" that closes it included).
function wf_refuse_labels(string $caption, string $value): void
{
    $read = wf_as_read($value);
    if (preg_match('/' . WF_RECORD_LABEL . '/', $read . ':END', $m, PREG_OFFSET_CAPTURE)
        && $m[0][1] < strlen($read)) {
        wf_page(400, 'Bracket not sent', "$caption cannot hold the text \"{$m[0][0]}\".");
    }
}

// A text as it goes into mail: a line longer than mail allows (998 bytes) is broken
// as mail programs break it and the pool's import joins it again, after 998 bytes,
// the rest going on in a line that starts with a blank. The break never cuts a
// UTF-8 character: when byte 998 is inside one, the line is broken before that
// character (at most three bytes earlier), so that every line is text of its own.
function wf_mail_lines(string $text): string
{
    $out = [];
    foreach (explode("\n", $text) as $line) {
        while (strlen($line) > 998) {
            $cut = wf_mail_cut($line);
            $out[] = substr($line, 0, $cut);
            $line = ' ' . substr($line, $cut);
        }
        $out[] = $line;
    }
    return implode("\n", $out);
}

// Where wf_mail_lines breaks a line longer than 998 bytes: before byte 999, or
// before the start of the character that byte continues; after 998 bytes when no
// character starts there (bytes that are no UTF-8).
function wf_mail_cut(string $line): int
{
    for ($cut = 998; $cut > 994; $cut--) {
        if ((ord($line[$cut]) & 0xC0) !== 0x80) {
            return $cut;
        }
    }
    return 998;
}

function wf_page(int $status, string $title, string $message): void
{
    http_response_code($status);
    header('Content-Type: text/html; charset=utf-8');
    header('Cache-Control: no-store');
    $t = htmlspecialchars($title, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
    $m = htmlspecialchars($message, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
    echo "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>$t</title></head><body><h1>$t</h1><p>$m</p></body></html>";
    exit;
}

function wf_header_text(string $text): string
{
    return '=?UTF-8?B?' . base64_encode($text) . '?=';
}

// The counter file: beside this script when that folder can be written, else in
// the temporary folder. It is a PHP file that ends at once when requested.
function wf_counter_file(): string
{
    $name = basename(__FILE__, '.php') . '_counts.php';
    if (is_writable(__DIR__) || is_writable(__DIR__ . '/' . $name)) {
        return __DIR__ . '/' . $name;
    }
    return rtrim(sys_get_temp_dir(), '/\\') . '/tallyhouse_' . sha1(__FILE__) . '_counts.php';
}

// Counts one use of every key of $checks ([key, limit, window in seconds]) when
// none of them has reached its limit. Returns 'ok', 'limit' or 'error'.
function wf_take(array $checks): string
{
    $marker = "<?php exit; ?>\n";
    $handle = @fopen(wf_counter_file(), 'c+');
    if ($handle === false) {
        return 'error';
    }
    if (!flock($handle, LOCK_EX)) {
        fclose($handle);
        return 'error';
    }
    $text = (string)stream_get_contents($handle);
    $counts = json_decode(substr($text, strlen($marker)), true);
    if (!is_array($counts)) {
        $counts = [];
    }
    $now = time();
    foreach ($counts as $key => $times) {
        $kept = is_array($times) ? array_values(array_filter($times, fn($t) => is_int($t) && $t > $now - 86400)) : [];
        if ($kept === []) {
            unset($counts[$key]);
        } else {
            $counts[$key] = $kept;
        }
    }
    $outcome = 'ok';
    foreach ($checks as [$key, $limit, $window]) {
        $recent = array_filter($counts[$key] ?? [], fn($t) => $t > $now - $window);
        if (count($recent) >= $limit) {
            $outcome = 'limit';
        }
    }
    if ($outcome === 'ok') {
        foreach ($checks as [$key, $limit, $window]) {
            $counts[$key][] = $now;
        }
    }
    $written = ftruncate($handle, 0) && rewind($handle)
        && fwrite($handle, $marker . json_encode($counts)) !== false && fflush($handle);
    flock($handle, LOCK_UN);
    fclose($handle);
    return $written ? $outcome : 'error';
}

if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
    wf_page(405, 'Bracket not sent', 'Please send your bracket from the entry form.');
}
if ($manager === '') {
    wf_page(500, 'Bracket not sent', 'This entry form has no pool manager address. Please tell your pool manager.');
}
$name = wf_line(wf_field('field0', WF_MAX_NAME));
wf_refuse_labels('Name', $name);
if ($name === '') {
    wf_page(400, 'Bracket not sent', 'Please enter your name.');
}
// Taken whole, never cut: an address too long for the rule is refused, not shortened.
$email = (string)preg_replace('/\s+/', '', is_string($_POST['field1'] ?? null) ? $_POST['field1'] : '');
wf_refuse_labels('E-mail', $email);
$emailValid = $email !== '' && wf_valid_email($email);
if ($email !== '' && !$emailValid) {
    wf_page(400, 'Bracket not sent', 'Please enter a valid e-mail address.');
}
if (isset($_POST['confirmEmail'])
    && strcasecmp((string)preg_replace('/\s+/', '', wf_field('confirmEmail', WF_MAX_EMAIL)), $email) !== 0) {
    wf_page(400, 'Bracket not sent', 'The two e-mail addresses do not match.');
}
$picks = wf_field('picks', 1024);
if (!preg_match('/^[0-9]{1,2}(,[0-9]{1,2}){0,66}$/', $picks)) {
    wf_page(400, 'Bracket not sent', 'The bracket is not complete or not valid.');
}
$lines = ['JavaName:' . $name . ':END', 'JavaEmail:' . ($emailValid ? $email : '') . ':END'];
for ($i = 2; $i <= 6; $i++) {
    $info = wf_line(wf_field('field' . $i, WF_MAX_INFO));
    wf_refuse_labels('Info ' . ($i - 1), $info);
    if ($info !== '') {
        $lines[] = 'JavaInfo' . ($i - 1) . ':' . $info . ':END';
    }
}
$tie = (string)preg_replace('/\s+/', '', wf_line(wf_field('tiebreaker', WF_MAX_TIEBREAKER)));
wf_refuse_labels('Tiebreaker', $tie);
if ($tie !== '') {
    $lines[] = 'JavaTiebreaker:' . $tie . ':END';
}
$lines[] = 'JavaData:' . $picks . ':END';
$record = wf_mail_lines(implode("\n", $lines) . "\n");

$client = 'client:' . hash('sha256', (string)($_SERVER['REMOTE_ADDR'] ?? ''));
$taken = wf_take([[$client, $postsPerClient, $postWindow]]);
if ($taken === 'limit') {
    wf_page(429, 'Bracket not sent', 'Too many brackets were sent from your address in a short time. Please try again later.');
}
if ($taken === 'error') {
    error_log('Tallyhouse entry form: the post counter file could not be written.');
    wf_page(503, 'Bracket not sent', 'The bracket could not be sent. Please try again later.');
}

$title = wf_line(wf_field('pool_title', WF_MAX_TITLE));
if ($title === '') {
    $title = 'Tallyhouse';
}
$from = explode(',', $manager)[0];
$headers = "From: $from\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8";
$managerHeaders = $emailValid ? $headers . "\r\nReply-To: $email" : $headers;
if (!mail($manager, wf_header_text("Web Entry: $title - $name"), $record, $managerHeaders)) {
    wf_page(502, 'Bracket not sent', 'The e-mail could not be sent. Please try again later.');
}
// The entrant's copy: fixed wording and the picks as numbers, nothing else that was
// typed, only to the bracket's own address and only so often.
if ($emailValid
    && wf_take([['copy:' . hash('sha256', strtolower($email)), $copiesPerAddress, 86400]]) === 'ok') {
    $copy = "Your bracket was received and sent to the pool manager.\n\n"
        . "Your picks, as team numbers of games 1 to 67:\n" . $picks . "\n\n"
        . "If you did not send a bracket, you can ignore this message.\n";
    mail($email, 'Your Tallyhouse bracket was received', $copy, $headers);
}

if ($redirectPage !== '') {
    header('Location: ' . $redirectPage, true, 303);
    exit;
}
wf_page(200, 'Bracket received', 'Your bracket was sent to the pool manager. Thank you!');
