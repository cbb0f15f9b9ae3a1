<?php
declare(strict_types=1);
define('TH_SERVER', 1);
require __DIR__ . '/contact_page.inc.php';
th_contact_page('Request a feature', 'Is something missing that would help you run your pool? Tell us about it.');
