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
th_rate_limit();
$key = th_field('poolMgrKey', TH_MAX_KEY);
$mgrId = th_field('poolMgrID', 20);
$fileId = th_field('poolFileID', TH_MAX_FILE_ID);
$manager = th_manager($key, $mgrId);
if ($manager === null || !th_valid_file_id($fileId)) {
    th_fail_page(403, 'Bracket not stored', 'This entry form does not belong to a pool of this server.');
}
$bracket = th_posted_bracket();
$redirect = th_field('redirect', 2048);
$sendMail = th_field('scriptURL', 2048) === 'Send Email';
$title = $sendMail ? th_field('pool_title', TH_MAX_TITLE) : '';
$to = [];
if ($sendMail) {
    $to = th_mail_recipients(th_field('recipient', 2 * TH_MAX_EMAIL + 2));
    th_mail_subject($title);
}

$db = th_db();
$db->beginTransaction();
$q = $db->prepare('SELECT COUNT(*) FROM brackets WHERE mgr_id = ? AND file_id = ?');
$q->execute([(int)$manager['id'], $fileId]);
if ((int)$q->fetchColumn() >= TH_MAX_BRACKETS_PER_FILE) {
    $db->rollBack();
    th_fail_page(507, 'Bracket not stored', 'This pool holds as many brackets as the server allows.');
}
$db->prepare('INSERT INTO brackets (mgr_id, file_id, name, email, data, time) VALUES (?, ?, ?, ?, ?, ?)')
    ->execute([(int)$manager['id'], $fileId, $bracket['name'], $bracket['email'],
        th_bracket_record($bracket), th_now()]);
$db->commit();

if ($sendMail && !th_send_bracket_mail($to, $title, $bracket)) {
    th_page(200, 'Bracket received', 'Your bracket was stored, but the e-mail to the pool manager could not be sent.');
}
th_finish_entry($redirect, 'Your bracket was received. Thank you!');
