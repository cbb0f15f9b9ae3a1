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

// Why the picks (team IDs of games 1-67, 0 for none; fewer than 67 mean 0 for the
// rest) are no bracket, or null when they are one. Each pick must be a team that
// plays in that game in the bracket the picks build: for a later game a team picked
// in one of its two feeder games.
// $targets: for each play-in game 64-67 the first-round slot whose team it is played
// for, 0 when the game is not played, null when the slot is not known (then a slot
// team that wins the game shows its slot, and a First Four team may be picked in one
// first-round game only, after it won its play-in game); null: none is known.
// $results: the official results, where a game is decided only after both games
// that feed it.
function th_bracket_fault(array $picks, ?array $targets, bool $results): ?string
{
    $targets ??= [null, null, null, null];
    $p = [0];
    foreach (array_pad(array_values($picks), TH_GAMES, 0) as $team) {
        $p[] = (int)$team;
    }
    // First-round slot => the play-in game (1-4) whose winner takes it.
    $playIn = [];
    for ($j = 1; $j <= 4; $j++) {
        $g = 63 + $j;
        $w = $p[$g];
        $t = $targets[$j - 1];
        if ($w !== 0 && $t === 0) {
            return "game $g is not played in this tournament";
        }
        $slot = $t ?? ($w >= 1 && $w <= 64 ? $w : null);
        if ($w !== 0 && $w !== 64 + $j && $w !== $slot) {
            return "team $w does not play in game $g";
        }
        if ($slot !== null && $slot !== 0) {
            if (isset($playIn[$slot])) {
                return "team $w does not play in game $g";
            }
            $playIn[$slot] = $j;
        }
    }
    $side = fn(int $slot): int => isset($playIn[$slot]) ? $p[63 + $playIn[$slot]] : $slot;
    $placed = [];
    for ($k = 1; $k <= 32; $k++) {
        $w = $p[$k];
        if ($w === 0) {
            continue;
        }
        $a = $side(2 * $k - 1);
        $b = $side(2 * $k);
        $ok = ($w === $a || $w === $b) && (!$results || ($a !== 0 && $b !== 0));
        if (!$ok && $w >= 65 && $w <= 68 && $targets[$w - 65] === null && $p[$w - 1] === $w
            && !isset($placed[$w])) {
            // Its slot is not known: it takes one of this game's that no other play-in game took.
            $ok = !isset($playIn[2 * $k - 1]) || !isset($playIn[2 * $k]);
        }
        if (!$ok) {
            return "team $w does not play in game $k";
        }
        $placed[$w] = true;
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

// The pool's field as an entry form posts it: fieldTeams, the team IDs of the field
// in slot order joined by "," (a play-in team 65-68 right after the team of the slot
// it is played for, or all of them after the 64 slot teams when the form does not
// say), and firstFour ("1" or "0"). Returns ['teams' => team ID => true, or null when
// the form posts no field (forms made before it did), 'firstFour' => bool or null,
// 'targets' => as th_bracket_fault takes them], or why the fields are not valid.
function th_posted_field(string $teamsText, string $flagText): array|string
{
    $flag = match ($flagText) {
        '' => null,
        '1' => true,
        '0' => false,
        default => 'the First Four flag must be 1 or 0',
    };
    if (is_string($flag)) {
        return $flag;
    }
    if (trim($teamsText) === '') {
        return ['teams' => null, 'firstFour' => $flag, 'targets' => $flag === false ? TH_NO_FIRST_FOUR : null];
    }
    $order = [];
    $lastSlot = 0;
    foreach (explode(',', $teamsText) as $item) {
        $item = trim($item);
        if (!ctype_digit($item) || strlen($item) > 2 || (int)$item < 1 || (int)$item > TH_MAX_TEAM_ID
            || in_array((int)$item, $order, true)) {
            return 'the team list of the entry form is not valid';
        }
        $id = (int)$item;
        if ($id <= 64) {
            if ($id < $lastSlot) {
                return 'the team list of the entry form is not in slot order';
            }
            $lastSlot = $id;
        }
        $order[] = $id;
    }
    // Play-in teams all after the slot teams, two or more of them: the form does not
    // say which slots they are for (forms that say it never put two in a row). One
    // play-in team after the last slot team is played for slot 64.
    $trailing = true;
    $seenPlayIn = 0;
    foreach ($order as $id) {
        $seenPlayIn += $id > 64 ? 1 : 0;
        $trailing = $trailing && ($seenPlayIn === 0 || $id > 64);
    }
    $trailing = $trailing && $seenPlayIn >= 2;
    $targets = [];
    for ($j = 1; $j <= 4; $j++) {
        $at = array_search(64 + $j, $order, true);
        if ($at === false || $flag === false) {
            $targets[] = 0;
        } elseif ($trailing) {
            $targets[] = null;
        } elseif ($at > 0 && $order[$at - 1] <= 64) {
            $targets[] = $order[$at - 1];
        } else {
            return 'the team list of the entry form is not valid';
        }
    }
    return ['teams' => array_fill_keys($order, true), 'firstFour' => $flag, 'targets' => $targets];
}

// Why posted picks are no bracket that the entry form of this field can send, or
// null when they are one: a pick (0 for none) for each of the 67 games, at least
// one game picked, only teams of the field, every play-in game that is played
// picked and no other, and the picks a bracket (th_bracket_fault). A field whose
// play-in teams trail the slot teams comes from a form made before the field named
// their slots: it lists all four whatever games the pool plays, so any of them may
// be left empty. Without the field (forms made before they posted it) the First
// Four flag, when posted, says whether the play-in games are played; a form that
// posts neither may leave any empty.
function th_posted_picks_fault(array $picks, array $field): ?string
{
    if (count($picks) !== TH_GAMES) {
        return 'a pick for each of the ' . TH_GAMES . ' games is expected';
    }
    if (array_filter($picks) === []) {
        return 'no game is picked';
    }
    $p = array_combine(range(1, TH_GAMES), array_values($picks));
    if ($field['teams'] !== null) {
        foreach ($p as $g => $w) {
            if ($w !== 0 && !isset($field['teams'][$w])) {
                return "team $w of game $g is not in this pool";
            }
        }
    }
    for ($j = 1; $j <= 4; $j++) {
        $g = 63 + $j;
        $t = $field['targets'][$j - 1] ?? null;
        $needed = $field['teams'] !== null ? $t !== null && $t !== 0 : $field['firstFour'] === true;
        if ($needed && $p[$g] === 0) {
            return "game $g needs a pick";
        }
    }
    return th_bracket_fault($picks, $field['targets'], false);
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
