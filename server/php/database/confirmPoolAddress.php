<?php
// Confirms a pool address for mailed brackets: the link of the confirmation mail
// (GET with address and token) shows a page whose button posts the same fields
// back; the post confirms the address and mails the brackets held for it. A link
// opened by a mail scanner therefore confirms nothing.
declare(strict_types=1);
define('TH_SERVER', 1);
require __DIR__ . '/../lib/common.php';

th_pages_for_errors(true);

const TH_CONFIRM_TITLE = 'Confirm your pool address';

function th_confirm_fields(string $address, string $token): void
{
    if (!th_valid_email($address) || !preg_match('/^[0-9a-f]{64}$/', $token)) {
        th_page(400, TH_CONFIRM_TITLE, 'This link is not complete. Please open the whole link of the message.');
    }
}

if (($_SERVER['REQUEST_METHOD'] ?? '') === 'GET') {
    $address = th_query_field('address', TH_MAX_EMAIL);
    $token = th_query_field('token', 64);
    th_confirm_fields($address, $token);
    $form = '<form method="post" action="confirmPoolAddress.php">'
        . '<input type="hidden" name="address" value="' . th_html($address) . '">'
        . '<input type="hidden" name="token" value="' . th_html($token) . '">'
        . '<button type="submit">Confirm</button></form>';
    th_page(200, TH_CONFIRM_TITLE, "Brackets of Tallyhouse pools will be mailed to $address once you press Confirm.", $form);
}

th_require_post();
$address = th_field('address', TH_MAX_EMAIL);
$token = th_field('token', 64);
th_confirm_fields($address, $token);
$state = th_confirm_address($address, $token);
if ($state === 'refused') {
    th_page(403, TH_CONFIRM_TITLE, 'This link is not valid or has expired. A new link is sent with the next bracket for this address, at most once a day.');
}
th_kept("The address $address is confirmed. Brackets sent to it now reach it; those that were waiting are mailed as soon as they can be sent.",
    'Address confirmed');
$sent = th_flush_held($address);
th_send_waiting_mail();
th_page(200, 'Address confirmed', "The address $address is confirmed. Brackets sent to it now reach it; $sent bracket(s) that were waiting have been mailed"
    . (th_mail_late() || th_mail_held() ? ', and the others will be mailed as soon as the server can send them.' : '.'));
