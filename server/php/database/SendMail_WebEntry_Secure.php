<?php
// Mails a bracket that a web entry form posts to the pool manager.
// Post: recipient (one or two addresses), pool_title, redirect, field0-field6,
// confirmEmail, tiebreaker, picks. Reply: the redirect page, or a short page.
// Mail goes only to pool addresses the server has confirmed; for another address
// the bracket is held until it is confirmed, and the request to confirm it waits
// for room in the hour's limits when need be (see lib/mail.php).
declare(strict_types=1);
define('TH_SERVER', 1);
require __DIR__ . '/../lib/common.php';

th_pages_for_errors(true);

th_require_post();
$to = th_mail_recipients(th_field('recipient', 2 * TH_MAX_EMAIL + 2));
$title = th_field('pool_title', TH_MAX_TITLE);
th_mail_subject($title);
$bracket = th_posted_bracket();
$redirect = th_field('redirect', TH_MAX_URL);

$pool = 'mail:' . implode(',', array_unique(array_map('th_address_key', $to)));
$plan = th_transaction(function () use ($pool, $to, $title, $bracket) {
    if (th_post_limit_take($pool) === null) {
        return 'limit';
    }
    return th_plan_mail($to, $title, $bracket, $pool);
});
if ($plan === 'limit') {
    th_fail_page(429, 'Too many submissions', 'Too many brackets were sent from your address to this pool in a short time. Please try again later.');
}
if ($plan === 'client full') {
    th_fail_page(429, 'Bracket not sent', 'Your bracket was not kept: ' . TH_HELD_CLIENT_FULL
        . ' Please try again once the pool manager has confirmed it.');
}
if ($plan === 'full') {
    th_fail_page(503, 'Bracket not sent', 'The pool\'s e-mail address has too many brackets waiting to be delivered. Please try again later.');
}
$heldText = 'Your bracket was received. It will be delivered to the pool manager once the pool\'s e-mail address is confirmed.';
if ($plan['held'] !== []) {
    th_kept($heldText);
}
$outcome = th_carry_out_mail($plan);
if ($outcome === 'later') {
    th_page(200, 'Bracket received', 'Your bracket was received. It will be mailed to the pool manager as soon as the server can send it.'
        . ($plan['held'] !== [] ? ' It will be delivered to the other address once that is confirmed.' : ''));
}
if ($outcome === 'failed' && $plan['held'] !== []) {
    th_page(200, 'Bracket received', 'Your bracket was received, but the e-mail to the pool\'s confirmed address could not be sent. It will be delivered to the other address once that is confirmed.');
}
if ($outcome === 'failed') {
    th_fail_page(502, 'Bracket not sent', 'The e-mail could not be sent. Please try again later.');
}
if ($outcome === 'held' || $outcome === 'waiting') {
    th_page(200, 'Bracket received', $heldText . ($outcome === 'waiting' ? ' ' . TH_CONFIRMATION_FOLLOWS : ''));
}
th_finish_entry($redirect, null, 'Your bracket was sent to the pool manager. Thank you!');
