<?php
declare(strict_types=1);
define('TH_SERVER', 1);
require __DIR__ . '/contact_page.inc.php';
th_contact_page('Contact us', 'Questions and comments about Tallyhouse 2014 are welcome.');
