<?php
// Deletes brackets of one pool file.
// Post: poolMgrID, poolFileID, password, poolMgrKey, rowsToDelete ("ALL" or row IDs joined by ",").
// Reply: a sentence that says how many brackets were deleted, or "Database Access denied".
declare(strict_types=1);
define('TH_SERVER', 1);
require __DIR__ . '/../lib/common.php';

th_require_post();
$mgrId = th_field('poolMgrID', 20);
$fileId = th_field('poolFileID', TH_MAX_FILE_ID);
$password = th_field('password', TH_MAX_PASSWORD);
$key = th_field('poolMgrKey', TH_MAX_KEY);
$rows = trim(th_field('rowsToDelete', 12 * TH_MAX_DELETE_IDS));

$manager = th_authenticate($key, $mgrId, $password);
if ($manager === null || !th_valid_file_id($fileId)) {
    th_fail(403, 'Database Access denied.');
}

$db = th_db();
$owner = [(int)$manager['id'], $fileId];
if ($rows === 'ALL') {
    $q = $db->prepare('DELETE FROM brackets WHERE mgr_id = ? AND file_id = ?');
    $q->execute($owner);
    $deleted = $q->rowCount();
} else {
    $ids = $rows === '' ? [] : explode(',', $rows);
    if (count($ids) === 0 || count($ids) > TH_MAX_DELETE_IDS) {
        th_fail(400, 'No brackets were deleted: no rows were named.');
    }
    foreach ($ids as $id) {
        if (!ctype_digit($id) || strlen($id) > 18) {
            th_fail(400, 'No brackets were deleted: the row list is not valid.');
        }
    }
    $q = $db->prepare('DELETE FROM brackets WHERE mgr_id = ? AND file_id = ? AND row_id = ?');
    $deleted = 0;
    $db->beginTransaction();
    foreach (array_unique($ids) as $id) {
        $q->execute([...$owner, (int)$id]);
        $deleted += $q->rowCount();
    }
    $db->commit();
}
th_text_reply($deleted . ' bracket(s) were deleted from the database.');
