<?php
// Mailed brackets. The server mails a bracket only to a pool address that it has
// confirmed: a bracket for an address not confirmed yet is held, and the address
// gets one confirmation link (at most once a day), queued until the hour's limits
// on such requests allow it; confirming the address sends what is held.
// The entrant gets a copy with fixed wording, only at the bracket's own e-mail
// address and only so often. Loaded by common.php.
declare(strict_types=1);

if (!defined('TH_SERVER')) {
    http_response_code(404);
    exit;
}

const TH_CONFIRM_INTERVAL = 86400;
const TH_CONFIRM_VALID = 7 * 86400;
// The window of the limits on confirmation requests and on copies per client address.
const TH_CONFIRM_LIMIT_WINDOW = 3600;
// How many queued confirmation requests, and how many held brackets, one request of
// the server sends at most (a Confirm press mails all the brackets of its own address).
const TH_CONFIRM_BATCH = 10;
// A held bracket or a queued confirmation request is taken for mailing in one short
// transaction and deleted in another once its mail was handed over: no database
// lock is held while the mail program runs. One taken longer ago than this many
// seconds was left by a request that was killed while mailing it, and is mailed again,
// unless the request recorded that it was mailed (th_mark_mailed).
const TH_CLAIM_STALE = 600;

// ---- headers --------------------------------------------------------------

// One header value: refused when it holds CR, LF or NUL; encoded when not ASCII.
function th_header_value(string $v): string
{
    if (preg_match('/[\r\n\0]/', $v)) {
        th_fail_page(400, 'Bracket not sent', 'A line break is not allowed in the pool title or an address.');
    }
    if (preg_match('/[^\x20-\x7E]/', $v)) {
        return '=?UTF-8?B?' . base64_encode($v) . '?=';
    }
    return $v;
}

// The one or two recipients of a mailed bracket, each checked; the page refuses others.
function th_mail_recipients(string $recipients): array
{
    th_header_value($recipients);
    $to = [];
    foreach (explode(',', $recipients) as $addr) {
        $addr = trim($addr);
        if ($addr !== '') {
            $to[] = $addr;
        }
    }
    if (count($to) < 1 || count($to) > 2) {
        th_fail_page(400, 'Bracket not sent', 'The form must name one or two recipients.');
    }
    foreach ($to as $addr) {
        if (!th_valid_email($addr)) {
            th_fail_page(400, 'Bracket not sent', 'The recipient address of this form is not valid.');
        }
    }
    return $to;
}

// The subject of a mailed bracket; refused when the title holds a line break.
function th_mail_subject(string $title): string
{
    $title = trim(th_strip_labels($title));
    return th_header_value('Tallyhouse Web Entry: ' . ($title === '' ? 'Tallyhouse' : $title));
}

// An address as the server keys it.
function th_address_key(string $address): string
{
    return strtolower(trim($address));
}

function th_mail_from(): string
{
    $from = th_setting('TH_MAIL_FROM', 'webentry@localhost.localdomain');
    if (!th_valid_email($from)) {
        error_log('Tallyhouse server: TH_MAIL_FROM is not a valid address; no mail is sent.');
        return '';
    }
    return $from;
}

// True once the mail program has run past its time limit (TH_MAIL_TIMEOUT) in this
// request: the request sends no more mail, and what it was to send waits for a later one.
function th_mail_late(?bool $set = null): bool
{
    static $late = false;
    if ($set !== null) {
        $late = $set;
    }
    return $late;
}

// How many seconds one run of the mail program may take (TH_MAIL_TIMEOUT, 5 unless
// set). Together with a busy wait after it, far less than TH_CLAIM_STALE.
function th_mail_timeout(): int
{
    return th_seconds_setting('TH_MAIL_TIMEOUT', 5, 1, 120);
}

// Hands one message to the mail program that PHP is set up with (sendmail_path), as
// mail() would, but stops it when it has not finished after TH_MAIL_TIMEOUT seconds,
// so that a mail program that never returns cannot hold the request. Returns 'sent'
// (it took the message: exit status 0, or 75 for "queued, try later" as mail()
// counts it), 'failed' or 'late' (stopped past the limit, together with everything
// it started, so it delivers nothing after that unless it sent the message before).
function th_mail_program(string $message): string
{
    $limit = th_mail_timeout();
    $deadline = microtime(true) + $limit;
    $command = trim((string)ini_get('sendmail_path'));
    $extra = (string)ini_get('mail.force_extra_parameters');
    if ($command !== '' && $extra !== '') {
        $command .= ' ' . escapeshellcmd($extra); // as mail() adds them
    }
    $pipes = [];
    $program = $command === '' ? false : th_start_program($command, $pipes);
    if ($program === false) {
        error_log('Tallyhouse server: the mail program (sendmail_path) could not be started.');
        return 'failed';
    }
    $pid = (int)proc_get_status($program)['pid'];
    try {
        stream_set_blocking($pipes[0], false);
        $written = 0;
        while ($written < strlen($message) && microtime(true) < $deadline) {
            $ready = [$pipes[0]];
            $none = null;
            $wait = max(0, $deadline - microtime(true));
            if (@stream_select($none, $ready, $none, (int)$wait, (int)(fmod($wait, 1) * 1000000)) === false) {
                break;
            }
            if ($ready !== []) {
                $n = @fwrite($pipes[0], substr($message, $written, 65536));
                if ($n === false) {
                    break; // the program closed its input
                }
                $written += $n;
            }
        }
        fclose($pipes[0]);
        for (;;) {
            $status = proc_get_status($program);
            if (!$status['running']) {
                proc_close($program);
                $program = null;
                $code = $status['signaled'] ? -1 : (int)$status['exitcode'];
                return $written === strlen($message) && ($code === 0 || $code === 75) ? 'sent' : 'failed';
            }
            if (microtime(true) >= $deadline) {
                error_log("Tallyhouse server: the mail program did not finish within $limit s (TH_MAIL_TIMEOUT) and was"
                    . ' stopped; what this request was to mail waits for a later one.');
                th_mail_late(true);
                return 'late';
            }
            usleep(10000);
        }
    } finally {
        if ($program !== null) {
            // Past the limit, or this request failed while the program ran: the program
            // and all it started are stopped before it is reaped, so its group is still
            // its own when the signal goes.
            th_stop_program($program, $pid);
            proc_close($program);
        }
    }
}

// Starts a shell command line as mail() runs sendmail_path, with $pipes[0] its input,
// in a session and process group of its own (setsid), so that th_stop_program stops
// it and everything it starts. Descriptors of this process other than 0-2 (the
// server's listening socket, the client's connection, the database) are not passed
// on: the program gets /dev/null in their place. False when it cannot be started.
function th_start_program(string $command, array &$pipes): mixed
{
    $descriptors = [0 => ['pipe', 'r']];
    foreach (th_open_descriptors() as $fd) {
        $descriptors[$fd] = ['null'];
    }
    $setsid = th_setsid();
    $argv = $setsid === '' ? ['/bin/sh', '-c', $command] : [$setsid, '/bin/sh', '-c', $command];
    $program = @proc_open($argv, $descriptors, $pipes);
    return is_resource($program) ? $program : false;
}

// The descriptors above 2 that this process holds, as /proc/self/fd (or /dev/fd) lists them.
function th_open_descriptors(): array
{
    foreach (['/proc/self/fd', '/dev/fd'] as $dir) {
        $names = @scandir($dir);
        if (is_array($names)) {
            $fds = [];
            foreach ($names as $name) {
                if (ctype_digit($name) && (int)$name > 2) {
                    $fds[] = (int)$name;
                }
            }
            return $fds;
        }
    }
    return [];
}

// The setsid program (util-linux), or '' where there is none: a mail program that is
// stopped then leaves whatever it started running, and the log says so (once a request).
function th_setsid(): string
{
    static $path = null;
    if ($path === null) {
        $path = '';
        foreach (['/usr/bin/setsid', '/bin/setsid', '/usr/sbin/setsid', '/sbin/setsid'] as $candidate) {
            if (is_executable($candidate)) {
                $path = $candidate;
                break;
            }
        }
        if ($path === '') {
            error_log('Tallyhouse server: setsid is missing; a mail program stopped at its time limit may leave'
                . ' programs it started running.');
        }
    }
    return $path;
}

// Stops a program that th_start_program started, and with setsid all of its process
// group, with SIGKILL.
function th_stop_program(mixed $program, int $pid): void
{
    if ($pid > 0 && th_setsid() !== '') {
        if (function_exists('posix_kill')) {
            posix_kill(-$pid, 9);
        } else {
            $pipes = [];
            $kill = @proc_open(['kill', '-KILL', '--', (string)-$pid], [0 => ['null'], 1 => ['null'], 2 => ['null']],
                $pipes);
            if (is_resource($kill)) {
                proc_close($kill);
            }
        }
    }
    proc_terminate($program, 9);
}

// Sends one message of fixed headers. Returns success; false without trying once
// the mail program ran past its time limit in this request (th_mail_late).
function th_send_mail(string $to, string $subject, string $body, string $replyTo = ''): bool
{
    $from = th_mail_from();
    if ($from === '' || th_mail_late()) {
        return false;
    }
    $headers = [
        'From' => $from,
        'MIME-Version' => '1.0',
        'Content-Type' => 'text/plain; charset=UTF-8',
        'Content-Transfer-Encoding' => '8bit',
        'X-Mailer' => 'Tallyhouse Web Entry',
    ];
    if ($replyTo !== '' && th_valid_email($replyTo)) {
        $headers['Reply-To'] = $replyTo;
    }
    if (PHP_OS_FAMILY === 'Windows') {
        return mail($to, $subject, $body, $headers); // no mail program there: PHP speaks SMTP itself
    }
    // The message as mail() writes it to the mail program; control characters in the
    // recipients and the subject become blanks, as there.
    $eol = ini_get('mail.mixed_lf_and_crlf') ? "\n" : "\r\n";
    $lines = ['To: ' . preg_replace('/[\x00-\x1F\x7F]/', ' ', $to),
        'Subject: ' . preg_replace('/[\x00-\x1F\x7F]/', ' ', $subject)];
    foreach ($headers as $name => $value) {
        $lines[] = "$name: $value";
    }
    return th_mail_program(implode($eol, $lines) . $eol . $eol . $body . $eol) === 'sent';
}

// Mails a bracket record to pool addresses that are confirmed, no line longer than
// mail allows (th_mail_lines).
function th_send_bracket_mail(array $to, string $title, string $record, string $replyTo, string $received): bool
{
    $body = th_mail_lines('Pool: ' . th_strip_controls(th_strip_labels($title)) . "\n"
        . 'Sent: ' . $received . " UTC\n\n" . $record . "\n");
    return th_send_mail(implode(', ', $to), th_mail_subject($title), $body, $replyTo);
}

// ---- planning, inside the post's transaction ----------------------------------

// Decides, in the open transaction, what becomes of a posted bracket's mail: sent
// now to the confirmed addresses, held for the others, and the entrant's copy. An
// address that must be asked to confirm (never asked, or not for a day) gets a
// request in the queue of confirmation requests, which th_send_queued_confirmations
// sends as the hour's limits allow: the mail budget never turns a bracket away.
// $pool names the pool whose post this is (the account of a database form, or the
// recipients of a mailed one): its requests count against its own share.
// Returns the plan that th_carry_out_mail carries out after the commit, or, having
// changed nothing, 'full' when an address holds as many brackets as the server keeps
// (TH_HELD_LIMIT), or 'client full' when the posts of this client address hold their
// share of them (TH_HELD_CLIENT_LIMIT): a flood from a few addresses leaves room
// for the pool's real entrants.
function th_plan_mail(array $to, string $title, array $bracket, string $pool): array|string
{
    $now = th_time();
    $plan = ['send' => [], 'held' => [], 'copy' => '', 'title' => $title,
        'record' => th_bracket_record($bracket), 'reply_to' => $bracket['email'], 'received' => th_now()];
    th_exec('DELETE FROM held_mail WHERE created < ?', [$now - th_held_seconds()]);
    $hold = [];
    $ask = [];
    foreach ($to as $address) {
        $key = th_address_key($address);
        $row = th_one('SELECT confirmed, requested FROM mail_addresses WHERE address = ?', [$key]);
        if ($row !== null && $row['confirmed'] !== null) {
            $plan['send'][] = $address;
            continue;
        }
        $held = th_one('SELECT COUNT(*) AS n, IFNULL(SUM(client = ?), 0) AS mine FROM held_mail WHERE address = ?',
            [th_client(), $key]);
        if ((int)$held['mine'] >= th_int_setting('TH_HELD_CLIENT_LIMIT', 20)) {
            return 'client full';
        }
        if ((int)$held['n'] >= th_int_setting('TH_HELD_LIMIT', 1000)) {
            return 'full';
        }
        $hold[] = $address;
        if ($row === null || $now - (int)$row['requested'] >= TH_CONFIRM_INTERVAL) {
            $ask[] = $address;
        }
    }
    foreach ($hold as $address) {
        th_hold(['address' => th_address_key($address), 'recipient' => $address, 'title' => $title,
            'record' => $plan['record'], 'reply_to' => $plan['reply_to'], 'received' => $plan['received'],
            'created' => $now, 'client' => th_client()]);
        $plan['held'][] = $address;
    }
    foreach ($ask as $address) {
        th_exec('INSERT INTO confirm_queue (address, recipient, pool, client, created) VALUES (?, ?, ?, ?, ?)
            ON CONFLICT(address) DO NOTHING', [th_address_key($address), $address, $pool, th_client(), $now]);
    }
    // The entrant's copy, so often for one address, and so often an hour for the
    // posts of one client address: a copy goes to whatever address the post gives.
    $email = $bracket['email'];
    if ($email !== '' && th_limit_take([['copy', th_address_key($email), th_int_setting('TH_COPY_LIMIT', 5), 86400],
            ['copy-client', th_client(), th_int_setting('TH_COPY_CLIENT_LIMIT', 100), TH_CONFIRM_LIMIT_WINDOW]]) !== null) {
        $plan['copy'] = $email;
    }
    return $plan;
}

// How long held brackets and queued confirmation requests are kept, in seconds.
function th_held_seconds(): int
{
    return 86400 * max(1, th_int_setting('TH_HELD_DAYS', 30));
}

// Holds a bracket for a pool address (a row of held_mail), in the open transaction.
function th_hold(array $r): void
{
    th_exec('INSERT INTO held_mail (address, recipient, title, record, reply_to, received, created, client)
        VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
        [$r['address'], $r['recipient'], $r['title'], $r['record'], $r['reply_to'], $r['received'], (int)$r['created'],
            $r['client']]);
}

// Sends what th_plan_mail decided, after its transaction, the confirmation requests
// that the limits allow now, and brackets left waiting for confirmed addresses (at
// most TH_CONFIRM_BATCH of them, those of this bracket's addresses first).
// Returns 'sent' (every pool address got it), 'held' (some wait for confirmation),
// 'waiting' (held, and the request to confirm waits for room in the limits), 'later'
// (the mail program ran past its time limit: the bracket is held for the confirmed
// addresses and mailed by a later request) or 'failed' (also when, after such a run,
// the database stayed busy for longer than the busy wait, so that the bracket could
// not be held). The mail of other brackets that a busy database keeps from going now
// stays where it is for a later request: it never changes what the reply says of this one.
function th_carry_out_mail(array $plan): string
{
    $outcome = $plan['held'] === [] ? 'sent' : 'held';
    if ($plan['send'] !== []
        && !th_send_bracket_mail($plan['send'], $plan['title'], $plan['record'], $plan['reply_to'], $plan['received'])) {
        $outcome = 'failed';
        if (th_mail_late() && th_settle(function () use ($plan): void {
            foreach ($plan['send'] as $address) {
                th_hold(['address' => th_address_key($address), 'recipient' => $address, 'title' => $plan['title'],
                    'record' => $plan['record'], 'reply_to' => $plan['reply_to'],
                    'received' => $plan['received'], 'created' => th_time(), 'client' => th_client()]);
            }
        })) {
            $outcome = 'later';
        }
    }
    $taken = 0;
    th_unless_busy(function () use ($plan, &$taken): void {
        foreach ($plan['send'] as $address) {
            th_flush_held($address, TH_CONFIRM_BATCH - $taken, $taken);
        }
    }, null);
    th_send_waiting_mail(TH_CONFIRM_BATCH - $taken);
    if ($outcome === 'held' && th_unless_busy(fn() => th_confirmation_waiting($plan['held']), false)) {
        $outcome = 'waiting';
    }
    if ($plan['copy'] !== '') {
        th_send_entrant_copy($plan['copy'], $plan['record'], $outcome, $plan['received']);
    }
    return $outcome;
}

// ---- confirmation -----------------------------------------------------------

function th_confirmation_link(string $address, string $token): string
{
    return th_public_base() . 'php/database/confirmPoolAddress.php?address=' . rawurlencode($address)
        . '&token=' . $token;
}

// Why a bracket from a client address that holds its share of an unconfirmed pool
// address's brackets (TH_HELD_CLIENT_LIMIT) is not held for it.
const TH_HELD_CLIENT_FULL = 'your address has sent as many brackets to this pool as the server holds from one address until the pool\'s e-mail address is confirmed.';

// What a reply adds when a bracket's pool address still waits for its request.
const TH_CONFIRMATION_FOLLOWS = 'The server is sending many messages just now: the message that asks the pool manager to confirm the address will follow as soon as it can be sent.';

// True when one of the addresses has a confirmation request in the queue.
function th_confirmation_waiting(array $addresses): bool
{
    foreach ($addresses as $address) {
        if (th_one('SELECT 1 AS yes FROM confirm_queue WHERE address = ? AND claimed < ?',
            [th_address_key($address), th_claim_cutoff()]) !== null) {
            return true;
        }
    }
    return false;
}

// Runs $work in a short transaction, for what must follow a mail that was handed
// over (the row mailed is deleted, or given back), trying again while the database
// is busy, for at most the busy wait (th_busy_seconds) after the first try: true when
// it was done. False when another writer held the database all that time; the
// request then sends no more mail (th_mail_held) and answers, instead of waiting for
// as long as another program holds the database. A database that is broken
// otherwise throws.
function th_settle(callable $work): bool
{
    $deadline = microtime(true) + th_busy_seconds();
    $pause = 50000;
    for (;;) {
        try {
            th_transaction($work);
            return true;
        } catch (PDOException $e) {
            if (!th_is_locked($e)) {
                throw $e;
            }
            if (microtime(true) >= $deadline) {
                error_log('Tallyhouse server: the database stayed busy after a mail was sent; this request mails'
                    . ' nothing more: ' . $e->getMessage());
                th_mail_held(true);
                return false;
            }
            usleep(random_int(intdiv($pause, 2), $pause));
            $pause = min(1000000, 2 * $pause);
        }
    }
}

// True once th_settle gave up in this request: what it has still to mail waits for a later one.
function th_mail_held(?bool $set = null): bool
{
    static $held = false;
    if ($set !== null) {
        $held = $set;
    }
    return $held;
}

// ---- rows recorded as mailed outside the database ---------------------------------

// A held bracket or a confirmation request that was mailed, but whose row could not
// be deleted because another writer held the database, is recorded by an empty file
// in the folder "mailed" of the data folder, named by its table, ID and claim time.
// Every claim first deletes the rows so recorded (th_claim), so none is mailed again
// once its claim has gone stale.
function th_mailed_dir(): string
{
    return th_data_dir() . '/mailed';
}

// Records that the row taken at $claimed was mailed. False (and logged) when the
// record cannot be written: the row is then mailed again after TH_CLAIM_STALE.
function th_mark_mailed(string $table, int $id, int $claimed): bool
{
    $dir = th_mailed_dir();
    if (!is_link($dir) && !is_dir($dir)) {
        @mkdir($dir, 0700);
    }
    // 'x' creates the file or fails: it never follows a link nor opens what is there.
    $file = !is_link($dir) && is_dir($dir) ? @fopen("$dir/$table-$id-$claimed", 'x') : false;
    if ($file === false) {
        error_log("Tallyhouse server: a mailed row ($table $id) could not be recorded in $dir; it will be mailed"
            . ' again once its claim is stale.');
        return false;
    }
    fclose($file);
    return true;
}

// Runs $take, which claims a row for mailing, in one transaction that first deletes
// the rows recorded as mailed (th_mark_mailed); their records are removed once that
// is committed.
function th_claim(callable $take): mixed
{
    $settled = [];
    $result = th_transaction(function () use ($take, &$settled): mixed {
        $settled = th_delete_marked_mailed();
        return $take();
    });
    foreach ($settled as $path) {
        @unlink($path);
    }
    return $result;
}

// In the open transaction: deletes the rows recorded as mailed (at most 1000 records
// at once) and returns the paths of their records.
function th_delete_marked_mailed(): array
{
    $dir = th_mailed_dir();
    $names = is_link($dir) ? false : @scandir($dir);
    $paths = [];
    foreach (is_array($names) ? $names : [] as $name) {
        if (preg_match('/^(held_mail|confirm_queue)-([0-9]{1,18})-([0-9]{1,18})$/', $name, $m) !== 1) {
            continue;
        }
        th_exec("DELETE FROM $m[1] WHERE id = ? AND claimed = ?", [(int)$m[2], (int)$m[3]]);
        $paths[] = "$dir/$name";
        if (count($paths) >= 1000) {
            break;
        }
    }
    return $paths;
}

// After the mail of a claimed row: deletes the row when it was mailed, else gives it
// back for a later try. A mailed row whose deletion the database does not allow in
// the busy wait is recorded as mailed instead. The table is one of this file's own.
function th_settle_mailed(string $table, int $id, int $claimed, bool $mailed): void
{
    $done = th_settle(fn() => th_exec($mailed ? "DELETE FROM $table WHERE id = ? AND claimed = ?"
        : "UPDATE $table SET claimed = 0 WHERE id = ? AND claimed = ?", [$id, $claimed]));
    if (!$done && $mailed) {
        th_mark_mailed($table, $id, $claimed);
    }
}

// Sends queued confirmation requests while the limits of the hour allow, at most
// $max of them: those of the whole server (TH_CONFIRM_LIMIT), of each pool
// (TH_CONFIRM_POOL_LIMIT: a pool's flood spends its own share only) and of each
// client address whose post asked (TH_CONFIRM_CLIENT_LIMIT: nobody can make the
// server mail many strangers). The pool that has had the fewest requests in the
// hour goes first, then the client address that has, then the oldest request; so
// a pool that floods the queue waits behind the others. Each request is taken from
// the queue, counted and given its token in one transaction (th_claim_confirmation),
// mailed with no transaction open, and deleted in another (th_settle_mailed): a
// request that another one has taken, or that was mailed, is never mailed twice. One
// that the mail program ran past its time limit with goes back to the queue. Every
// entry post and every confirmation calls this. Returns how many were sent.
function th_send_queued_confirmations(int $max = TH_CONFIRM_BATCH): int
{
    $sent = 0;
    while ($sent < $max && !th_mail_late() && !th_mail_held()) {
        if (th_one('SELECT 1 AS yes FROM confirm_queue WHERE claimed < ? LIMIT 1', [th_claim_cutoff()]) === null) {
            break;
        }
        $r = th_claim(fn(): ?array => th_claim_confirmation());
        if ($r === null) {
            break;
        }
        if (!th_send_confirmation($r['recipient'], $r['token'])) {
            error_log('Tallyhouse server: the confirmation request to a pool address could not be sent.');
        }
        th_settle_mailed('confirm_queue', (int)$r['id'], (int)$r['claimed'], !th_mail_late());
        $sent++;
    }
    return $sent;
}

// In the open transaction: takes the next queued confirmation request that the
// limits allow (see th_send_queued_confirmations), counts it, marks it taken and
// gives its address a new token. The links mailed to an address before stay valid
// (each for TH_CONFIRM_VALID from its own mail): a request mailed again because the
// request that mailed it first was stopped before it could delete it brings a second
// link, and the first still works. Only the tokens' hashes are kept. The request
// with its token, or null.
function th_claim_confirmation(): ?array
{
    $now = th_time();
    $since = $now - TH_CONFIRM_LIMIT_WINDOW;
    th_exec('DELETE FROM confirm_queue WHERE created < ?', [$now - th_held_seconds()]);
    if (th_attempts('confirm-all', '', $since) >= th_int_setting('TH_CONFIRM_LIMIT', 500)) {
        return null;
    }
    $r = th_one('SELECT q.id, q.address, q.recipient, q.pool, q.client FROM confirm_queue q
        LEFT JOIN (SELECT client AS subject, COUNT(*) AS n FROM attempts
            WHERE bucket = \'confirm-pool\' AND at >= :since GROUP BY client) p ON p.subject = q.pool
        LEFT JOIN (SELECT client AS subject, COUNT(*) AS n FROM attempts
            WHERE bucket = \'confirm-client\' AND at >= :since GROUP BY client) c ON c.subject = q.client
        WHERE q.claimed < CAST(:cutoff AS INTEGER)
            AND IFNULL(p.n, 0) < CAST(:pool_limit AS INTEGER) AND IFNULL(c.n, 0) < CAST(:client_limit AS INTEGER)
        ORDER BY IFNULL(p.n, 0), IFNULL(c.n, 0), q.id LIMIT 1',
        [':since' => $since, ':cutoff' => th_claim_cutoff(), ':pool_limit' => th_int_setting('TH_CONFIRM_POOL_LIMIT', 5),
            ':client_limit' => th_int_setting('TH_CONFIRM_CLIENT_LIMIT', 10)]);
    if ($r === null) {
        return null;
    }
    $token = bin2hex(random_bytes(32));
    th_exec('INSERT INTO mail_addresses (address, requested) VALUES (?, ?)
        ON CONFLICT(address) DO UPDATE SET requested = excluded.requested', [$r['address'], $now]);
    th_exec('DELETE FROM confirm_tokens WHERE sent < ?', [$now - TH_CONFIRM_VALID]);
    th_exec('INSERT INTO confirm_tokens (address, token_hash, sent) VALUES (?, ?, ?)',
        [$r['address'], hash('sha256', $token), $now]);
    foreach ([['confirm-all', ''], ['confirm-pool', $r['pool']], ['confirm-client', $r['client']]] as [$bucket, $subject]) {
        th_exec('INSERT INTO attempts (bucket, client, at) VALUES (?, ?, ?)', [$bucket, $subject, $now]);
    }
    th_exec('UPDATE confirm_queue SET claimed = ? WHERE id = ?', [$now, (int)$r['id']]);
    return ['id' => $r['id'], 'recipient' => $r['recipient'], 'token' => $token, 'claimed' => $now];
}

// Rows taken for mailing before this time were left by a killed request (TH_CLAIM_STALE).
function th_claim_cutoff(): int
{
    return th_time() - TH_CLAIM_STALE;
}

// Mails what earlier requests left waiting, as far as the limits allow: queued
// confirmation requests (at most TH_CONFIRM_BATCH), and at most $held brackets held
// for addresses confirmed meanwhile. Every entry post and every confirmation calls it.
function th_send_waiting_mail(int $held = TH_CONFIRM_BATCH): void
{
    th_unless_busy(function () use ($held): void {
        th_send_queued_confirmations();
        th_flush_held(null, $held);
    }, null);
}

// Runs $work, which mails what others left waiting; when the database is busy or
// broken the mail stays where it is for a later request and $busy is returned.
function th_unless_busy(callable $work, mixed $busy): mixed
{
    try {
        return $work();
    } catch (PDOException $e) {
        error_log('Tallyhouse server: database error while mailing what waits, left for later: ' . $e->getMessage());
        return $busy;
    }
}

function th_send_confirmation(string $address, string $token): bool
{
    $body = "Someone sent a bracket through the Tallyhouse web entry server for a pool whose entry form\n"
        . "names this address as the address of the pool manager. The server mails brackets only to\n"
        . "addresses that have been confirmed.\n\n"
        . "To receive the brackets of your pool at this address, open this link and press Confirm:\n\n"
        . th_confirmation_link($address, $token) . "\n\n"
        . "The brackets sent so far are held and will be mailed to you then. The link is valid for seven days.\n\n"
        . "If you do not run such a pool, ignore this message: nothing will be mailed to you, and you\n"
        . "will not get another of these messages for at least a day.\n";
    return th_send_mail($address, 'Confirm your address for Tallyhouse web entries', $body);
}

// Marks the address confirmed when the token is one mailed to it that is still
// valid. Returns 'confirmed', 'already' or 'refused'.
function th_confirm_address(string $address, #[\SensitiveParameter] string $token): string
{
    $key = th_address_key($address);
    return th_transaction(function () use ($key, $token): string {
        $row = th_one('SELECT confirmed FROM mail_addresses WHERE address = ?', [$key]);
        if ($row === null) {
            return 'refused';
        }
        if ($row['confirmed'] !== null) {
            return 'already';
        }
        $hash = hash('sha256', $token);
        $valid = false;
        foreach (th_all('SELECT token_hash FROM confirm_tokens WHERE address = ? AND sent >= ?',
            [$key, th_time() - TH_CONFIRM_VALID]) as $t) {
            $valid = hash_equals($t['token_hash'], $hash) || $valid;
        }
        if (!$valid) {
            return 'refused';
        }
        th_exec('UPDATE mail_addresses SET confirmed = ? WHERE address = ?', [th_now(), $key]);
        // The links and a request still queued for the address are no longer needed.
        th_exec('DELETE FROM confirm_tokens WHERE address = ?', [$key]);
        th_exec('DELETE FROM confirm_queue WHERE address = ?', [$key]);
        return 'confirmed';
    });
}

// Mails the brackets held for a confirmed address (or, with null, for any confirmed
// address, such as one whose mail program ran past its time limit), oldest first,
// one at a time, taking at most $max; $taken counts those taken. Each is taken
// (marked with the time) in one short transaction, mailed with no transaction open,
// and deleted in another only once its mail was handed over (th_settle_mailed), so
// a request killed half-way loses none (the one it had taken is mailed again once
// TH_CLAIM_STALE has passed), and neither two requests that flush the same address
// at once nor a busy database ever mail one bracket twice. One that cannot be sent
// is given back and stays held for the next try. Returns how many were sent.
function th_flush_held(?string $address, int $max = PHP_INT_MAX, int &$taken = 0): int
{
    $key = $address === null ? '' : th_address_key($address);
    $sent = 0;
    $after = 0;
    for ($mine = 0; $mine < $max && !th_mail_late() && !th_mail_held();) {
        $r = th_one('SELECT h.* FROM held_mail h JOIN mail_addresses a ON a.address = h.address
            WHERE a.confirmed IS NOT NULL AND (:address = \'\' OR h.address = :address) AND h.id > :after
                AND h.claimed < :cutoff
            ORDER BY h.id LIMIT 1', [':address' => $key, ':after' => $after, ':cutoff' => th_claim_cutoff()]);
        if ($r === null) {
            break;
        }
        $id = (int)$r['id'];
        $after = $id;
        $now = th_time();
        if (th_claim(fn(): int => th_exec('UPDATE held_mail SET claimed = ? WHERE id = ? AND claimed < ?',
                [$now, $id, th_claim_cutoff()])) !== 1) {
            continue; // another request took it meanwhile, or it was mailed already
        }
        $mine++;
        $taken++;
        $ok = th_send_bracket_mail([$r['recipient']], $r['title'], $r['record'], $r['reply_to'], $r['received']);
        th_settle_mailed('held_mail', $id, $now, $ok);
        $sent += $ok ? 1 : 0;
    }
    return $sent;
}

// ---- the entrant's copy -----------------------------------------------------------

// The entrant's copy: fixed wording and the picks as numbers; nothing a poster typed.
function th_send_entrant_copy(string $email, string $record, string $outcome, string $received): void
{
    $picks = preg_match('/JavaData:([0-9,]*):END/', $record, $m) ? $m[1] : '';
    $status = match ($outcome) {
        'sent' => 'It has been sent to the pool manager.',
        'held', 'waiting' => 'It will be delivered to the pool manager once the pool\'s e-mail address is confirmed.',
        'later' => 'It will be mailed to the pool manager as soon as the server can send it.',
        default => 'It could not be mailed to the pool manager yet.',
    };
    $body = "Your bracket was received by the Tallyhouse web entry server on $received UTC.\n"
        . "$status\n\n"
        . "Your picks, as team numbers of games 1 to 67:\n$picks\n\n"
        . "If you did not send a bracket, you can ignore this message.\n";
    if (!th_send_mail($email, 'Your Tallyhouse bracket was received', $body)) {
        error_log('Tallyhouse server: an entrant\'s copy could not be sent.');
    }
}
