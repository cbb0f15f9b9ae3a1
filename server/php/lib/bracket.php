<?php
// Brackets as the server checks them: posted picks, the feeder rule of the 67
// games, and the tournaments of the team lists this server serves. Loaded by common.php.
//
// The games: 1-32 are the first round, game k played by the teams of slots 2k-1
// and 2k; game 32+k is played by the winners of games 2k-1 and 2k, up to game 63,
// the final. Games 64-67 are the First Four: play-in game 63+j is played by team
// 64+j and the team of the tournament's j-th First Four target slot, and its winner
// takes that slot. A tournament without the First Four plays none of 64-67.
declare(strict_types=1);

if (!defined('TH_SERVER')) {
    http_response_code(404);
    exit;
}

const TH_NO_FIRST_FOUR = [0, 0, 0, 0];

// Picks posted as comma-separated team IDs, one per game; rebuilt from integers.
// Returns null when an item is not a whole number from 0 to 68 or there are too many.
function th_parse_picks(string $text): ?array
{
    $text = trim($text);
    if ($text === '') {
        return null;
    }
    $items = explode(',', $text);
    if (count($items) > TH_GAMES) {
        return null;
    }
    $picks = [];
    foreach ($items as $item) {
        $item = trim($item);
        if ($item === '') {
            $picks[] = 0;
            continue;
        }
        if (!ctype_digit($item) || strlen($item) > 2 || (int)$item > TH_MAX_TEAM_ID) {
            return null;
        }
        $picks[] = (int)$item;
    }
    return $picks;
}

// The team that starts in first-round slot $slot (1-64): the slot's own team, or
// the winner of the play-in game that feeds it (0 while that game is undecided).
function th_slot_team(int $slot, array $targets, array $p): int
{
    $j = array_search($slot, $targets, true);
    return $j === false ? $slot : $p[64 + $j];
}

// Why the picks (team IDs of games 1-67, 0 for none; fewer than 67 mean 0 for the
// rest) are no bracket, or null when they are one. Each pick must be a team that
// plays in that game: for a later game a team picked in one of its two feeder games.
// $targets: the tournament's four First Four target slots (0: that play-in game is
// not played), or null when the tournament is not known (a posted entry: a First
// Four team may then only be picked after it won its play-in game).
// $results: the official results, where a game is decided only after both games
// that feed it.
function th_bracket_fault(array $picks, ?array $targets, bool $results): ?string
{
    $p = [0];
    foreach (array_pad(array_values($picks), TH_GAMES, 0) as $team) {
        $p[] = (int)$team;
    }
    for ($j = 1; $j <= 4; $j++) {
        $g = 63 + $j;
        $w = $p[$g];
        if ($w === 0) {
            continue;
        }
        if ($targets !== null && $targets[$j - 1] === 0) {
            return "game $g is not played in this tournament";
        }
        $other = $targets === null ? ($w >= 1 && $w <= 64) : $w === $targets[$j - 1];
        if ($w !== 64 + $j && !$other) {
            return "team $w does not play in game $g";
        }
    }
    $firstFourPicked = [];
    for ($k = 1; $k <= 32; $k++) {
        $w = $p[$k];
        if ($w === 0) {
            continue;
        }
        if ($targets !== null) {
            $a = th_slot_team(2 * $k - 1, $targets, $p);
            $b = th_slot_team(2 * $k, $targets, $p);
            $ok = ($w === $a || $w === $b) && (!$results || ($a !== 0 && $b !== 0));
        } else {
            $ok = $w === 2 * $k - 1 || $w === 2 * $k
                || ($w >= 65 && $w <= 68 && $p[$w - 1] === $w && !isset($firstFourPicked[$w]));
            $firstFourPicked[$w] = true;
        }
        if (!$ok) {
            return "team $w does not play in game $k";
        }
    }
    for ($g = 33; $g <= 63; $g++) {
        $w = $p[$g];
        if ($w === 0) {
            continue;
        }
        $f1 = 2 * ($g - 32) - 1;
        $f2 = $f1 + 1;
        if (($w !== $p[$f1] && $w !== $p[$f2]) || ($results && ($p[$f1] === 0 || $p[$f2] === 0))) {
            return "team $w in game $g is not the winner of game $f1 or game $f2";
        }
    }
    return null;
}

// The four First Four target slots of a teams text's line, as the application reads
// them: four comma-separated slots 1-64, each at most once; anything else is 0.
function th_first_four_targets(string $line): array
{
    $fields = explode(',', trim($line));
    if (count($fields) !== 4) {
        return TH_NO_FIRST_FOUR;
    }
    $targets = [];
    foreach ($fields as $f) {
        $f = trim($f);
        $t = ctype_digit($f) && strlen($f) <= 2 ? (int)$f : 0;
        $targets[] = $t >= 1 && $t <= 64 && !in_array($t, $targets, true) ? $t : 0;
    }
    return $targets;
}

// The tournaments of the served team lists: results name (the list's results file
// without ".txt", with "_FirstFour" when it plays the First Four) => target slots.
function th_tournaments(): array
{
    static $known = null;
    if ($known !== null) {
        return $known;
    }
    $known = [];
    foreach (glob(dirname(__DIR__, 2) . '/TournamentTeams/*.tms') ?: [] as $file) {
        $lines = preg_split('/\r\n|\r|\n/', trim((string)file_get_contents($file)));
        if (count($lines) < 6) {
            continue;
        }
        $last = trim((string)end($lines));
        if (!preg_match('/^([A-Za-z0-9_-]{1,54})\.txt$/', $last, $m)) {
            continue;
        }
        $targets = th_first_four_targets($lines[4]);
        $name = $m[1] . ($targets === TH_NO_FIRST_FOUR ? '' : '_FirstFour');
        $known[$name] = $targets;
    }
    return $known;
}

// The First Four targets of the tournament whose results are named $name: those of
// a served team list; for another name none, or unknown (null) when the name ends
// in "_FirstFour", as a pool with the First Four names its results.
function th_tournament_targets(string $name): ?array
{
    $known = th_tournaments();
    if (isset($known[$name])) {
        return $known[$name];
    }
    return str_ends_with($name, '_FirstFour') ? null : TH_NO_FIRST_FOUR;
}

// Why a results value (64 or 67 team IDs joined by ",") is no consistent bracket of
// the tournament named $name, or null when it is one.
function th_results_fault(string $name, string $value): ?string
{
    $items = explode(',', $value);
    if (count($items) !== 64 && count($items) !== TH_GAMES) {
        return '67 team IDs are expected';
    }
    foreach ($items as $item) {
        if (!ctype_digit($item) || strlen($item) > 2 || (int)$item > TH_MAX_TEAM_ID) {
            return 'every value must be a team ID from 0 to 68';
        }
    }
    return th_bracket_fault(array_map('intval', $items), th_tournament_targets($name), true);
}
