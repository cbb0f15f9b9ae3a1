<?php
// One contact page: a title and a sentence, with the support address this server names.
declare(strict_types=1);
if (!defined('TH_SERVER')) {
    http_response_code(404);
    exit;
}
require __DIR__ . '/../php/lib/common.php';

function th_contact_page(string $title, string $what): never
{
    $address = th_setting('TH_SUPPORT_EMAIL');
    http_response_code(200);
    header('Content-Type: text/html; charset=utf-8');
    header('X-Content-Type-Options: nosniff');
    echo "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>"
        . th_html($title) . "</title></head>\n<body><h1>" . th_html($title) . "</h1>\n";
    if (th_valid_email($address)) {
        echo '<p>' . th_html($what) . ' Write to <a href="mailto:' . th_html($address) . '">' . th_html($address) . "</a>.</p>\n";
    } else {
        echo '<p>' . th_html($what) . " This server has no support address set up: please ask the person who runs it.</p>\n";
    }
    echo "<p>Please say which version of Tallyhouse 2014 you use and what you did.</p>\n</body></html>\n";
    exit;
}
