<?php
// Mails a bracket posted by a Tallyhouse 2014 web entry form to the pool
// manager, and a copy to the entrant's own address when the entrant gave a
// valid one. The manager's address is fixed here: a posted field never
// chooses where mail goes. Needs PHP's mail() function.
declare(strict_types=1);

$manager = '#ManagerEmail#';

function wf_field(string $name, int $max): string
{
    $value = $_POST[$name] ?? '';
    return is_string($value) ? substr($value, 0, $max) : '';
}

// One line of plain text: control characters (CR and LF among them) become spaces.
function wf_line(string $value): string
{
    return trim((string)preg_replace('/[\x00-\x1F\x7F]+/u', ' ', $value));
}

// A value inside a "Label:value:END" field never ends the field early.
function wf_value(string $value): string
{
    return str_ireplace(':END', ': END', wf_line($value));
}

function wf_page(int $status, string $title, string $message): void
{
    http_response_code($status);
    header('Content-Type: text/html; charset=utf-8');
    $t = htmlspecialchars($title, ENT_QUOTES, 'UTF-8');
    $m = htmlspecialchars($message, ENT_QUOTES, 'UTF-8');
    echo "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>$t</title></head><body><h1>$t</h1><p>$m</p></body></html>";
    exit;
}

function wf_header_text(string $text): string
{
    return '=?UTF-8?B?' . base64_encode($text) . '?=';
}

if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
    wf_page(405, 'Bracket not sent', 'Please send your bracket from the entry form.');
}
if ($manager === '') {
    wf_page(500, 'Bracket not sent', 'This entry form has no pool manager address. Please tell your pool manager.');
}
$name = wf_value(wf_field('field0', 200));
if ($name === '') {
    wf_page(400, 'Bracket not sent', 'Please enter your name.');
}
$email = (string)preg_replace('/\s+/', '', wf_field('field1', 254));
$emailValid = $email !== '' && filter_var($email, FILTER_VALIDATE_EMAIL) !== false;
if ($email !== '' && !$emailValid) {
    wf_page(400, 'Bracket not sent', 'Please enter a valid e-mail address.');
}
if (isset($_POST['confirmEmail'])
    && strcasecmp((string)preg_replace('/\s+/', '', wf_field('confirmEmail', 254)), $email) !== 0) {
    wf_page(400, 'Bracket not sent', 'The two e-mail addresses do not match.');
}
$picks = wf_field('picks', 1024);
if (!preg_match('/^[0-9]{1,2}(,[0-9]{1,2}){0,66}$/', $picks)) {
    wf_page(400, 'Bracket not sent', 'The bracket is not complete or not valid.');
}
$lines = ['JavaName:' . $name . ':END', 'JavaEmail:' . ($emailValid ? $email : '') . ':END'];
for ($i = 2; $i <= 6; $i++) {
    $info = wf_value(wf_field('field' . $i, 500));
    if ($info !== '') {
        $lines[] = 'JavaInfo' . ($i - 1) . ':' . $info . ':END';
    }
}
$tie = (string)preg_replace('/\s+/', '', wf_value(wf_field('tiebreaker', 20)));
if ($tie !== '') {
    $lines[] = 'JavaTiebreaker:' . $tie . ':END';
}
$lines[] = 'JavaData:' . $picks . ':END';
$record = implode("\n", $lines) . "\n";

$title = wf_line(wf_field('pool_title', 200));
if ($title === '') {
    $title = 'Tallyhouse';
}
$from = explode(',', $manager)[0];
$headers = "From: $from\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8";
$managerHeaders = $emailValid ? $headers . "\r\nReply-To: $email" : $headers;
if (!mail($manager, wf_header_text("Web Entry: $title - $name"), $record, $managerHeaders)) {
    wf_page(502, 'Bracket not sent', 'The e-mail could not be sent. Please try again later.');
}
if ($emailValid) {
    mail($email, wf_header_text("Your bracket for $title"),
        "This is a copy of the bracket you sent to the pool manager.\n\n" . $record, $headers);
}

$redirect = trim(wf_field('redirect', 500));
if (preg_match('~^https?://[^\s"<>]+$~i', $redirect)) {
    header('Location: ' . $redirect, true, 303);
    exit;
}
wf_page(200, 'Bracket received', 'Your bracket was sent to the pool manager. Thank you!');
