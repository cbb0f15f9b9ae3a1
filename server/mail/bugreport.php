<?php
declare(strict_types=1);
define('TH_SERVER', 1);
require __DIR__ . '/contact_page.inc.php';
th_contact_page('Report a bug', 'Found something that does not work as it should? Tell us what happened.');
