#!/usr/bin/env python3
"""Builds the shipped team lists and the official results from public NCAA data.

Writes, relative to the repository root:
  src/core/resources/teams/Teams_<year>_<kind>.tms      the 21 team lists (pool teams text)
  server/TournamentTeams/Teams_<year>_<kind>.tms   the same files, served for download
  server/TournamentTeams/Pool_Team_Files.txt       the index of the served team files
  server/TournamentResults/<results name>.txt      official results, one per results name

Usage: scripts/make_team_lists.py [DATA_DIR] [--base-url URL]
DATA_DIR defaults to ../shared/data/ncaa beside the repository root. The index names
each file beside itself (a relative address, which the application resolves against
the index's own address), so it serves from wherever the server runs; with URL (the
web server's root address) it gives full addresses instead.

Bracket numbering: region r (0-3) holds first-round positions 16r+1 .. 16r+16, in
the seed order 1,16,8,9,5,12,4,13,6,11,3,14,7,10,2,15; a team's ID is its position.
Game g (1-32) is played between positions 2g-1 and 2g, game 32+h between the winners
of games 2h-1 and 2h, and so on to game 63; games 64-67 are the First Four, whose
winner k fills the k-th first-round target named on the First Four line, played
between the team of that position and the extra team 64+k.
A results file is the winners' team IDs of games 1-67 joined by ",", 0 for a game
without a winner in the list's own numbering.
"""

import argparse
import csv
import os
import sys
from collections import defaultdict

SEED_ORDER = [1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15]
HEADER = "Team\tRecord\tSeed\tID\tABBR"
NO_FIRST_FOUR = "No First Four"
GAMES = 67
REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Team:
    def __init__(self, name="", record="", seed="", data_id=None, abbr=""):
        self.name = name
        self.record = record
        self.seed = seed
        self.data_id = data_id
        self.abbr = abbr


def read_csv(data_dir, name):
    with open(os.path.join(data_dir, name), newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    return [{k.strip(): (v or "").strip() for k, v in row.items()} for row in rows]


class Data:
    def __init__(self, data_dir):
        self.team_names = {}
        for row in read_csv(data_dir, "MTeams.csv"):
            tid = int(row["TeamID"])
            self.team_names[tid] = row["TeamName"]
            self.team_names[tid + 2000] = row["TeamName"]
        self.regions = {int(r["Season"]): [r["RegionW"], r["RegionX"], r["RegionY"], r["RegionZ"]]
                        for r in read_csv(data_dir, "MSeasons.csv")}
        self.seeds = {"M": defaultdict(dict), "W": defaultdict(dict)}
        for prefix in ("M", "W"):
            for row in read_csv(data_dir, prefix + "NCAATourneySeeds.csv"):
                self.seeds[prefix][int(row["Season"])][row["Seed"]] = int(row["TeamID"])
        self.semis = {"M": defaultdict(set), "W": defaultdict(set)}
        for prefix in ("M", "W"):
            for row in read_csv(data_dir, prefix + "NCAATourneySlots.csv"):
                if row["Slot"].startswith("R5"):
                    self.semis[prefix][int(row["Season"])].add(row["Slot"][2:])
        self.games = {"M": defaultdict(list), "W": defaultdict(list), "NIT": defaultdict(list)}
        for row in read_csv(data_dir, "MNCAATourneyCompactResults.csv"):
            self.games["M"][int(row["Season"])].append(game_of(row))
        for row in read_csv(data_dir, "WNCAATourneyDetailedResults.csv"):
            self.games["W"][int(row["Season"])].append(game_of(row))
        for row in read_csv(data_dir, "MSecondaryTourneyCompactResults.csv"):
            if row["SecondaryTourney"] == "NIT":
                self.games["NIT"][int(row["Season"])].append(game_of(row))
        self.nit_teams = defaultdict(set)
        for row in read_csv(data_dir, "MSecondaryTourneyTeams.csv"):
            if row["SecondaryTourney"] == "NIT":
                self.nit_teams[int(row["Season"])].add(int(row["TeamID"]))
        # Won-lost records before the tournament: men's from the 2010 season on, women's always.
        self.records = {"M": defaultdict(lambda: defaultdict(lambda: [0, 0])),
                        "W": defaultdict(lambda: defaultdict(lambda: [0, 0]))}
        for row in read_csv(data_dir, "MGameCities.csv"):
            if row["CRType"] == "Regular":
                self.count_game("M", row)
        for row in read_csv(data_dir, "WRegularSeasonCompactResults.csv"):
            self.count_game("W", row)

    def count_game(self, prefix, row):
        season = self.records[prefix][int(row["Season"])]
        season[int(row["WTeamID"])][0] += 1
        season[int(row["LTeamID"])][1] += 1

    def record(self, prefix, season, tid):
        if season not in self.records[prefix]:
            return ""
        table = self.records[prefix][season]
        if tid not in table:
            return ""
        won, lost = table[tid]
        return f"{won}-{lost}"


def game_of(row):
    return {"day": int(row["DayNum"]), "w": int(row["WTeamID"]), "l": int(row["LTeamID"]),
            "loc": row["WLoc"]}


def winner_of(games, a, b):
    """The winner of the one game between teams a and b."""
    found = [g for g in games if {g["w"], g["l"]} == {a, b}]
    if len(found) != 1:
        raise SystemExit(f"expected one game between {a} and {b}, found {len(found)}")
    return found[0]["w"]


def abbreviation(name):
    words = [w for w in name.replace(".", " ").replace("'", "").replace("&", " ").split() if w]
    if not words:
        return ""
    if len(words) == 1:
        return words[0][:4].upper()
    return (words[0][:3] + "".join(w[0] for w in words[1:])).upper()[:6]


def unique_abbreviations(teams):
    seen = defaultdict(int)
    for t in teams:
        if not t.name or t.data_id is None:
            continue
        base = t.abbr
        seen[base] += 1
        if seen[base] > 1:
            t.abbr = f"{base}{seen[base]}"


def simulate(positions, games, first_round_override=None):
    """Winners (data team IDs) of games 1-63 for 64 first-round positions of data IDs."""
    winners = [None] * 64  # index = game number
    entrants = list(positions)
    if first_round_override:
        for slot, tid in first_round_override.items():
            entrants[slot - 1] = tid
    level = entrants
    game = 1
    while len(level) > 1:
        nxt = []
        for i in range(0, len(level), 2):
            w = winner_of(games, level[i], level[i + 1])
            winners[game] = w
            nxt.append(w)
            game += 1
        level = nxt
    return winners


def results_text(winner_ids):
    assert len(winner_ids) == GAMES
    return ",".join(str(x) for x in winner_ids)


def ncaa_field(data, prefix, season, first_four):
    """The teams of one NCAA field, and the results in its numbering."""
    seeds = data.seeds[prefix][season]
    semis = data.semis[prefix][season]
    if semis and semis != {"WX", "YZ"}:
        raise SystemExit(f"{prefix}{season}: unexpected semifinal pairing {semis}")
    games = data.games[prefix][season]
    by_label = defaultdict(list)
    for label, tid in seeds.items():
        by_label[label[:3]].append((label, tid))
    positions = []       # data team IDs at positions 1-64 (play-in winners)
    teams = []           # our teams 1-64
    play_ins = []        # (position, team a, team b, winner)
    for r, letter in enumerate("WXYZ"):
        for p, seed in enumerate(SEED_ORDER):
            label = f"{letter}{seed:02d}"
            entries = sorted(by_label[label])
            if len(entries) == 1:
                tid = entries[0][1]
            elif len(entries) == 2:
                a, b = entries[0][1], entries[1][1]
                tid = winner_of(games, a, b)
                play_ins.append((16 * r + p + 1, a, b, tid))
            else:
                raise SystemExit(f"{prefix}{season}: seed {label} has {len(entries)} teams")
            positions.append(tid)
    winners = simulate(positions, games)

    def team(tid, seed):
        return Team(data.team_names[tid], data.record(prefix, season, tid), str(seed), tid,
                    abbreviation(data.team_names[tid]))

    seed_of = {tid: int(label[1:3]) for label, tid in seeds.items()}
    extra = []
    ff_line = ""
    ff_winners = []
    if first_four:
        if len(play_ins) != 4:
            raise SystemExit(f"{prefix}{season}: {len(play_ins)} play-in games, not four")
        play_ins.sort()
        for slot, a, b, w in play_ins:
            positions[slot - 1] = a
        extra = [team(b, seed_of[b]) for slot, a, b, w in play_ins]
        ff_line = ",".join(str(slot) for slot, a, b, w in play_ins)
        ff_winners = [w for slot, a, b, w in play_ins]
    teams = [team(tid, seed_of[tid]) for tid in positions]
    if first_four:
        teams += extra
    else:
        # The 65-team form: the loser of a single opening-round game, else no 65th team.
        if len(play_ins) == 1:
            slot, a, b, w = play_ins[0]
            loser = b if w == a else a
            teams.append(team(loser, seed_of[loser]))
        else:
            teams.append(Team())
    ids = {}
    for i, t in enumerate(teams, start=1):
        if t.data_id is not None:
            ids[t.data_id] = i
    result = [0] * (GAMES + 1)
    for g in range(1, 64):
        result[g] = ids[winners[g]]
    for k, w in enumerate(ff_winners):
        result[64 + k] = ids[w]
    return teams, ff_line, result[1:]


def nit_field(data, season):
    """The NIT's 32 teams in a 64-position bracket: each team meets a bye in round one."""
    games = sorted(data.games["NIT"][season], key=lambda g: g["day"])
    if len(games) != 31:
        raise SystemExit(f"NIT {season}: {len(games)} games, not 31")

    def tree(team, before_index):
        """The bracket below `team`'s game at games[before_index]: nested pairs of data IDs."""
        for i in range(before_index - 1, -1, -1):
            g = games[i]
            if g["w"] == team:
                return node(i)
        return team

    def node(i):
        g = games[i]
        w, l = tree(g["w"], i), tree(g["l"], i)
        # The host (the better seed) stands first where the game had one.
        return (l, w) if g["loc"] == "A" else (w, l)

    root = node(len(games) - 1)
    leaves = []

    def walk(n):
        if isinstance(n, tuple):
            walk(n[0])
            walk(n[1])
        else:
            leaves.append(n)

    walk(root)
    if len(leaves) != 32 or set(leaves) != data.nit_teams[season]:
        raise SystemExit(f"NIT {season}: bracket does not hold the 32 teams")
    teams = []
    for tid in leaves:
        name = data.team_names[tid]
        teams.append(Team(name, data.record("M", season, tid), "", tid, abbreviation(name)))
        teams.append(Team("Bye", "", "", None, "BYE"))
    teams.append(Team())
    positions = [t.data_id for t in teams[:64]]
    ids = {t.data_id: i for i, t in enumerate(teams, start=1) if t.data_id is not None}
    result = [0] * (GAMES + 1)
    for g in range(1, 33):
        result[g] = ids[positions[2 * g - 2]]
    level = [positions[2 * g - 2] for g in range(1, 33)]
    g = 33
    while len(level) > 1:
        nxt = []
        for i in range(0, len(level), 2):
            w = winner_of(games, level[i], level[i + 1])
            result[g] = ids[w]
            nxt.append(w)
            g += 1
        level = nxt
    return teams, result[1:]


def team_line(i, t):
    for v in (t.name, t.record, t.seed, t.abbr):
        if "\t" in v or "\n" in v or "\r" in v:
            raise SystemExit(f"bad character in team field {v!r}")
    return f"{t.name}\t{t.record}\t{t.seed}\t{i}\t{t.abbr}"


def teams_text(regions, ff_line, teams, year, form_name, note, results_name):
    unique_abbreviations(teams)
    # Line ends are normalised before lines are counted, which drops an empty line:
    # the line that names no First Four must hold text (without a comma).
    lines = list(regions) + [ff_line or NO_FIRST_FOUR, HEADER]
    lines += [team_line(i, t) for i, t in enumerate(teams, start=1)]
    lines += [str(year), form_name, note, results_name + ".txt"]
    expected = 78 if ff_line else 75
    if len(lines) != expected or (("," in lines[4]) != bool(ff_line)) or "" in lines:
        raise SystemExit(f"{results_name}: {len(lines)} lines, expected {expected}")
    return "\n".join(lines)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("data_dir", nargs="?",
                    default=os.path.join(REPO, "..", "shared", "data", "ncaa"))
    ap.add_argument("--base-url", default="")
    ap.add_argument("--out", default=REPO, help="root to write into (the repository)")
    args = ap.parse_args()
    base = args.base_url if not args.base_url or args.base_url.endswith("/") else args.base_url + "/"
    data = Data(args.data_dir)

    lists = []      # (file stem, caption, text)
    results = {}    # results name -> text
    for year in range(2014, 2005, -1):
        regions = data.regions[year]
        kinds = ["Men", "Men_FF", "Men_NIT", "Women"] if year >= 2011 else ["Men"]
        for kind in kinds:
            stem = f"Teams_{year}_{kind}"
            if kind in ("Men", "Men_FF"):
                ff = kind == "Men_FF"
                teams, ff_line, res = ncaa_field(data, "M", year, ff)
                rname = f"Results_{year}_Men"
                results[rname + ("_FirstFour" if ff else "")] = results_text(res)
                caption = f"{year} Men's Bracket" + (" (with First Four)" if ff else "")
                note = f"{year} NCAA men's tournament, " + ("68 teams with the First Four" if ff
                                                            else "64-team bracket")
                text = teams_text(regions, ff_line, teams, year, f"WebEntryForm_{year}_Men.php",
                                  note, rname)
            elif kind == "Men_NIT":
                teams, res = nit_field(data, year)
                rname = f"Results_{year}_Men_NIT"
                results[rname] = results_text(res)
                caption = f"{year} NIT Men's Bracket"
                text = teams_text([f"Region {i}" for i in range(1, 5)], "", teams, year,
                                  f"WebEntryForm_{year}_Men_NIT.php",
                                  f"{year} National Invitation Tournament, 32 teams with byes",
                                  rname)
            else:
                teams, ff_line, res = ncaa_field(data, "W", year, False)
                rname = f"Results_{year}_Women"
                results[rname] = results_text(res)
                caption = f"{year} Women's Bracket"
                text = teams_text([f"Region {i}" for i in range(1, 5)], "", teams, year,
                                  f"WebEntryForm_{year}_Women.php",
                                  f"{year} NCAA women's tournament, 64-team bracket", rname)
            lists.append((stem, caption, text))

    if len(lists) != 21:
        raise SystemExit(f"{len(lists)} team lists, expected 21")
    index = []
    for stem, caption, text in lists:
        write(os.path.join(args.out, "src", "core", "resources", "teams", stem + ".tms"), text)
        write(os.path.join(args.out, "server", "TournamentTeams", stem + ".tms"), text)
        index.append(f"{caption},{base}TournamentTeams/{stem}.tms" if base else f"{caption},{stem}.tms")
    write(os.path.join(args.out, "server", "TournamentTeams", "Pool_Team_Files.txt"),
          ",\n".join(index) + "\n")
    for name, text in results.items():
        write(os.path.join(args.out, "server", "TournamentResults", name + ".txt"), text)
    print(f"wrote {len(lists)} team lists and {len(results)} results files")


if __name__ == "__main__":
    sys.exit(main())
