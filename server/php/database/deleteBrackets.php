<?php
// Deletes brackets of one pool file.
// Post: poolMgrID, poolFileID, password, poolMgrKey, rowsToDelete ("ALL" or row IDs joined by ",").
// Reply: a sentence that says how many brackets were deleted, or "Database Access denied".
declare(strict_types=1);
define('TH_SERVER', 1);
require __DIR__ . '/../lib/common.php';

th_require_post();
[$mgrId, $fileId] = th_authenticated_file();
$rows = trim(th_field('rowsToDelete', 12 * TH_MAX_DELETE_IDS));

$db = th_db();
$owner = [$mgrId, $fileId];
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
