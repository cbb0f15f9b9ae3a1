<?php
// Lists the brackets stored for one pool file.
// Post: poolMgrID, poolFileID, password, poolMgrKey.
// Reply: "Tallyhouse Brackets Query" and one <row> per bracket, or "Database Access denied".
declare(strict_types=1);
define('TH_SERVER', 1);
require __DIR__ . '/../lib/common.php';

th_require_post();
[$mgrId, $fileId] = th_authenticated_file();

$rows = th_all('SELECT row_id, mgr_id, file_id, name, email, data, time FROM brackets
    WHERE mgr_id = ? AND file_id = ? ORDER BY row_id', [$mgrId, $fileId]);
$out = "Tallyhouse Brackets Query\n";
foreach ($rows as $r) {
    $out .= '<row>' . th_element('rowID', (string)$r['row_id'])
        . th_element('poolMgrID', (string)$r['mgr_id'])
        . th_element('poolFileID', $r['file_id'])
        . th_element('bracketName', $r['name'])
        . th_element('bracketEmail', $r['email'])
        . th_element('bracketData', $r['data'])
        . th_element('time', $r['time']) . "</row>\n";
}
th_text_reply($out);
