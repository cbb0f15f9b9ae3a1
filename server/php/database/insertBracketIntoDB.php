<?php
// Stores a bracket that a web entry form posts in the online bracket database.
// Post: poolMgrKey, poolMgrID, poolFileID, field0-field6, confirmEmail, tiebreaker,
// picks, redirect, and for the database-and-e-mail option scriptURL "Send Email" with
// recipient and pool_title. Reply: the redirect page, or a short page.
declare(strict_types=1);
define('TH_SERVER', 1);
require __DIR__ . '/../lib/common.php';

th_pages_for_errors(true);

th_require_post();
$key = th_field('poolMgrKey', TH_MAX_KEY);
$mgrId = th_field('poolMgrID', 20);
$fileId = th_field('poolFileID', TH_MAX_FILE_ID);
$manager = th_manager($key, $mgrId);
if ($manager === null || !th_valid_file_id($fileId)) {
    th_fail_page(403, 'Bracket not stored', 'This entry form does not belong to a pool of this server.');
}
$bracket = th_posted_bracket();
$redirect = th_field('redirect', TH_MAX_URL);
$sendMail = th_field('scriptURL', TH_MAX_URL) === 'Send Email';
$title = $sendMail ? th_field('pool_title', TH_MAX_TITLE) : '';
$to = [];
if ($sendMail) {
    $to = th_mail_recipients(th_field('recipient', 2 * TH_MAX_EMAIL + 2));
    th_mail_subject($title);
}

$owner = (int)$manager['id'];
$plan = th_transaction(function () use ($owner, $fileId, $bracket, $sendMail, $to, $title) {
    if (th_post_limit_take("db:$owner/$fileId") === null) {
        return 'limit';
    }
    $stored = th_one('SELECT COUNT(*) AS n FROM brackets WHERE mgr_id = ? AND file_id = ?', [$owner, $fileId]);
    if ((int)$stored['n'] >= TH_MAX_BRACKETS_PER_FILE) {
        return 'full';
    }
    $record = th_bracket_record($bracket);
    $bytes = strlen($bracket['name']) + strlen($bracket['email']) + strlen($record);
    if (th_account_bytes($owner) + $bytes > th_int_setting('TH_ACCOUNT_BYTES', 50000000)) {
        return 'account full';
    }
    th_exec('INSERT INTO brackets (mgr_id, file_id, name, email, data, time) VALUES (?, ?, ?, ?, ?, ?)',
        [$owner, $fileId, $bracket['name'], $bracket['email'], $record, th_now()]);
    // An address with too many brackets waiting gets no mail; the bracket is stored
    // all the same.
    $mail = $sendMail ? th_plan_mail($to, $title, $bracket, "db:$owner") : 'stored';
    return is_array($mail) || $mail === 'stored' ? $mail : "stored, $mail";
});
if ($plan === 'limit') {
    th_fail_page(429, 'Too many submissions', 'Too many brackets were sent from your address to this pool in a short time. Please try again later.');
}
if ($plan === 'full') {
    th_fail_page(507, 'Bracket not stored', 'This pool holds as many brackets as the server allows.');
}
if ($plan === 'account full') {
    th_fail_page(507, 'Bracket not stored', 'The pool manager\'s account holds as much as the server allows.');
}
th_kept('Your bracket was stored.');
if (is_array($plan)) {
    $outcome = th_carry_out_mail($plan);
    if ($outcome === 'failed') {
        th_page(200, 'Bracket received', 'Your bracket was stored, but the e-mail to the pool manager could not be sent.');
    }
    if ($outcome === 'later') {
        th_page(200, 'Bracket received', 'Your bracket was stored. The e-mail to the pool manager will be sent as soon as the server can send it.');
    }
    if ($outcome === 'held' || $outcome === 'waiting') {
        th_page(200, 'Bracket received', 'Your bracket was stored. The e-mail to the pool manager will be delivered once the pool\'s e-mail address is confirmed.'
            . ($outcome === 'waiting' ? ' ' . TH_CONFIRMATION_FOLLOWS : ''));
    }
} else {
    th_send_waiting_mail();
    if ($plan === 'stored, client full') {
        th_page(200, 'Bracket received', 'Your bracket was stored, but it is not mailed to the pool manager: '
            . TH_HELD_CLIENT_FULL);
    }
    if ($sendMail) {
        th_page(200, 'Bracket received', 'Your bracket was stored, but the e-mail to the pool manager could not be sent.');
    }
}
th_finish_entry($redirect, $owner, 'Your bracket was received. Thank you!');
