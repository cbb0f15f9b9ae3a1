<?php
// Mails a bracket that a web entry form posts to the pool manager.
// Post: recipient (one or two addresses), pool_title, redirect, field0-field6,
// confirmEmail, tiebreaker, picks. Reply: the redirect page, or a short page.
declare(strict_types=1);
define('TH_SERVER', 1);
require __DIR__ . '/../lib/common.php';

th_pages_for_errors(true);

th_require_post();
th_rate_limit();
$to = th_mail_recipients(th_field('recipient', 2 * TH_MAX_EMAIL + 2));
$title = th_field('pool_title', TH_MAX_TITLE);
th_mail_subject($title);
$bracket = th_posted_bracket();
$redirect = th_field('redirect', 2048);
if (!th_send_bracket_mail($to, $title, $bracket)) {
    th_fail_page(502, 'Bracket not sent', 'The e-mail could not be sent. Please try again later.');
}
th_finish_entry($redirect, 'Your bracket was sent to the pool manager. Thank you!');
