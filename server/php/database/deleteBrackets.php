<?php
// Deletes brackets of one pool file.
// Post: poolMgrID, poolFileID, password, poolMgrKey, rowsToDelete ("ALL" or row IDs joined by ",").
// Reply: a sentence that says how many brackets were deleted, or "Database Access denied".
// The request may be as large as a delete of TH_MAX_DELETE_IDS rows needs.
declare(strict_types=1);
define('TH_SERVER', 1);
require __DIR__ . '/../lib/common.php';

th_require_post(TH_MAX_DELETE_BYTES);
[$mgrId, $fileId] = th_authenticated_file();
$rows = trim(th_field('rowsToDelete', (TH_MAX_ROW_ID_DIGITS + 1) * TH_MAX_DELETE_IDS));

$owner = [$mgrId, $fileId];
if ($rows === 'ALL') {
    $deleted = th_transaction(fn() => th_exec('DELETE FROM brackets WHERE mgr_id = ? AND file_id = ?', $owner));
} else {
    $ids = $rows === '' ? [] : explode(',', $rows);
    if (count($ids) === 0) {
        th_fail(400, 'No brackets were deleted: no rows were named.');
    }
    if (count($ids) > TH_MAX_DELETE_IDS) {
        th_fail(400, 'No brackets were deleted: at most ' . TH_MAX_DELETE_IDS . ' rows can be deleted at once.');
    }
    foreach ($ids as $id) {
        if (!ctype_digit($id) || strlen($id) > TH_MAX_ROW_ID_DIGITS) {
            th_fail(400, 'No brackets were deleted: the row list is not valid.');
        }
    }
    $deleted = th_transaction(function () use ($ids, $owner): int {
        $n = 0;
        foreach (array_unique($ids) as $id) {
            $n += th_exec('DELETE FROM brackets WHERE mgr_id = ? AND file_id = ? AND row_id = ?', [...$owner, (int)$id]);
        }
        return $n;
    });
}
th_text_reply($deleted . ' bracket(s) were deleted from the database.');
