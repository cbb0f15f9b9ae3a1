<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title><?phpif(!is_string($_GET['title'] ?? null) || $_GET['title'] == ""){    // no username entered    echo "Tallyhouse";}else{    echo htmlspecialchars($_GET['title'], ENT_QUOTES, 'UTF-8');}?></title>
<style>
  body { font-family: Arial, Helvetica, sans-serif; margin: 0 auto; padding: 8px; max-width: 1400px; color: black; background: white; }
  h1 { font-size: 1.5em; margin: 0.3em 0; }
  h3 { margin: 0.4em 0; font-size: 1em; letter-spacing: 0.05em; }
  .rules { font-size: 0.95em; }
  table.fields td { padding: 4px 6px; vertical-align: top; }
  table.fields input[type=text], table.fields textarea { font-size: 16px; max-width: 100%; box-sizing: border-box; }
  .fld_bk_clr { background: rgb(230, 238, 248); }
  .fld_bk_wht { background: white; }
  .required { color: rgb(190, 0, 0); }
  .note { font-size: 0.85em; color: rgb(90, 90, 90); }
  input[type=submit], input[type=button] { font-size: 16px; padding: 8px 14px; margin: 4px 0; }
  .regions { display: flex; flex-direction: column; gap: 12px; }
  .region { border: 1px solid rgb(200, 200, 200); border-radius: 6px; padding: 6px; margin-bottom: 10px; min-width: 0; }
  .rounds { display: flex; gap: 8px; overflow-x: auto; -webkit-overflow-scrolling: touch; padding-bottom: 4px; }
  .round { display: flex; flex-direction: column; min-width: 150px; }
  .games { flex: 1; display: flex; flex-direction: column; justify-content: space-around; gap: 6px; }
  .roundname { font-size: 0.8em; font-weight: bold; color: rgb(80, 80, 80); text-align: center; }
  .game { display: flex; flex-direction: column; border: 1px solid rgb(170, 170, 170); border-radius: 4px; overflow: hidden; }
  .team { font-size: 14px; text-align: left; padding: 8px 6px; min-height: 36px; border: 0; border-bottom: 1px solid rgb(225, 225, 225); background: white; color: black; cursor: pointer; }
  .team:last-child { border-bottom: 0; }
  .team:disabled { color: rgb(150, 150, 150); cursor: default; }
  .team.picked { background: rgb(40, 110, 200); color: white; font-weight: bold; }
  .team.locked.picked { background: rgb(90, 90, 90); }
  .champion { font-weight: bold; font-size: 1.1em; padding: 8px; border: 2px solid rgb(40, 110, 200); border-radius: 4px; text-align: center; }
  .code { width: 100%; box-sizing: border-box; font-family: monospace; }
  /* Nothing is wider than a phone's screen: long words wrap, the rules scroll in
     their own box, and on a narrow screen each field stands under its label. */
  body { overflow-wrap: anywhere; }
  .rules { overflow-x: auto; }
  table.fields td { white-space: normal; }
  @media (max-width: 600px) {
    table.fields, table.fields tbody, table.fields tr, table.fields td { display: block; width: 100%; box-sizing: border-box; }
    table.fields input[type=text], table.fields textarea { width: 100%; }
  }
  @media print { input[type=submit], input[type=button] { display: none; } }
</style>
<script>
var team = [], rec = [], seed = [], regions = [], userpick = [];
var usingFirstFour = false, firstFourStr = ",,,,,", firstFourDisplayedOnTop = false;
var limitGamesToIndex = 63;
team[1]="North Carolina"; rec[1]="()"; seed[1]="(1)";
team[2]="Mt St Mary\'s"; rec[2]="()"; seed[2]="(16)";
team[3]="Indiana"; rec[3]="()"; seed[3]="(8)";
team[4]="Arkansas"; rec[4]="()"; seed[4]="(9)";
team[5]="Notre Dame"; rec[5]="()"; seed[5]="(5)";
team[6]="George Mason"; rec[6]="()"; seed[6]="(12)";
team[7]="Washington St"; rec[7]="()"; seed[7]="(4)";
team[8]="Winthrop"; rec[8]="()"; seed[8]="(13)";
team[9]="Oklahoma"; rec[9]="()"; seed[9]="(6)";
team[10]="St Joseph\'s PA"; rec[10]="()"; seed[10]="(11)";
team[11]="Louisville"; rec[11]="()"; seed[11]="(3)";
team[12]="Boise St"; rec[12]="()"; seed[12]="(14)";
team[13]="Butler"; rec[13]="()"; seed[13]="(7)";
team[14]="South Alabama"; rec[14]="()"; seed[14]="(10)";
team[15]="Tennessee"; rec[15]="()"; seed[15]="(2)";
team[16]="American Univ"; rec[16]="()"; seed[16]="(15)";
team[17]="Kansas"; rec[17]="()"; seed[17]="(1)";
team[18]="Portland St"; rec[18]="()"; seed[18]="(16)";
team[19]="UNLV"; rec[19]="()"; seed[19]="(8)";
team[20]="Kent"; rec[20]="()"; seed[20]="(9)";
team[21]="Clemson"; rec[21]="()"; seed[21]="(5)";
team[22]="Villanova"; rec[22]="()"; seed[22]="(12)";
team[23]="Vanderbilt"; rec[23]="()"; seed[23]="(4)";
team[24]="Siena"; rec[24]="()"; seed[24]="(13)";
team[25]="USC"; rec[25]="()"; seed[25]="(6)";
team[26]="Kansas St"; rec[26]="()"; seed[26]="(11)";
team[27]="Wisconsin"; rec[27]="()"; seed[27]="(3)";
team[28]="CS Fullerton"; rec[28]="()"; seed[28]="(14)";
team[29]="Gonzaga"; rec[29]="()"; seed[29]="(7)";
team[30]="Davidson"; rec[30]="()"; seed[30]="(10)";
team[31]="Georgetown"; rec[31]="()"; seed[31]="(2)";
team[32]="UMBC"; rec[32]="()"; seed[32]="(15)";
team[33]="Memphis"; rec[33]="()"; seed[33]="(1)";
team[34]="UT Arlington"; rec[34]="()"; seed[34]="(16)";
team[35]="Mississippi St"; rec[35]="()"; seed[35]="(8)";
team[36]="Oregon"; rec[36]="()"; seed[36]="(9)";
team[37]="Michigan St"; rec[37]="()"; seed[37]="(5)";
team[38]="Temple"; rec[38]="()"; seed[38]="(12)";
team[39]="Pittsburgh"; rec[39]="()"; seed[39]="(4)";
team[40]="Oral Roberts"; rec[40]="()"; seed[40]="(13)";
team[41]="Marquette"; rec[41]="()"; seed[41]="(6)";
team[42]="Kentucky"; rec[42]="()"; seed[42]="(11)";
team[43]="Stanford"; rec[43]="()"; seed[43]="(3)";
team[44]="Cornell"; rec[44]="()"; seed[44]="(14)";
team[45]="Miami FL"; rec[45]="()"; seed[45]="(7)";
team[46]="St Mary\'s CA"; rec[46]="()"; seed[46]="(10)";
team[47]="Texas"; rec[47]="()"; seed[47]="(2)";
team[48]="Austin Peay"; rec[48]="()"; seed[48]="(15)";
team[49]="UCLA"; rec[49]="()"; seed[49]="(1)";
team[50]="MS Valley St"; rec[50]="()"; seed[50]="(16)";
team[51]="BYU"; rec[51]="()"; seed[51]="(8)";
team[52]="Texas A\u0026M"; rec[52]="()"; seed[52]="(9)";
team[53]="Drake"; rec[53]="()"; seed[53]="(5)";
team[54]="WKU"; rec[54]="()"; seed[54]="(12)";
team[55]="Connecticut"; rec[55]="()"; seed[55]="(4)";
team[56]="San Diego"; rec[56]="()"; seed[56]="(13)";
team[57]="Purdue"; rec[57]="()"; seed[57]="(6)";
team[58]="Baylor"; rec[58]="()"; seed[58]="(11)";
team[59]="Xavier"; rec[59]="()"; seed[59]="(3)";
team[60]="Georgia"; rec[60]="()"; seed[60]="(14)";
team[61]="West Virginia"; rec[61]="()"; seed[61]="(7)";
team[62]="Arizona"; rec[62]="()"; seed[62]="(10)";
team[63]="Duke"; rec[63]="()"; seed[63]="(2)";
team[64]="Belmont"; rec[64]="()"; seed[64]="(15)";
team[65]="Coppin St"; rec[65]="()"; seed[65]="(16)";
team[66]="&nbsp;"; rec[66]=""; seed[66]="(0)";
team[67]="&nbsp;"; rec[67]=""; seed[67]="(0)";
team[68]="&nbsp;"; rec[68]=""; seed[68]="(0)";
regions[0]="EAST";
regions[1]="MIDWEST";
regions[2]="SOUTH";
regions[3]="WEST";
userpick[1]=0;
userpick[2]=0;
userpick[3]=0;
userpick[4]=0;
userpick[5]=0;
userpick[6]=0;
userpick[7]=0;
userpick[8]=0;
userpick[9]=0;
userpick[10]=0;
userpick[11]=0;
userpick[12]=0;
userpick[13]=0;
userpick[14]=0;
userpick[15]=0;
userpick[16]=0;
userpick[17]=0;
userpick[18]=0;
userpick[19]=0;
userpick[20]=0;
userpick[21]=0;
userpick[22]=0;
userpick[23]=0;
userpick[24]=0;
userpick[25]=0;
userpick[26]=0;
userpick[27]=0;
userpick[28]=0;
userpick[29]=0;
userpick[30]=0;
userpick[31]=0;
userpick[32]=0;
userpick[33]=0;
userpick[34]=0;
userpick[35]=0;
userpick[36]=0;
userpick[37]=0;
userpick[38]=0;
userpick[39]=0;
userpick[40]=0;
userpick[41]=0;
userpick[42]=0;
userpick[43]=0;
userpick[44]=0;
userpick[45]=0;
userpick[46]=0;
userpick[47]=0;
userpick[48]=0;
userpick[49]=0;
userpick[50]=0;
userpick[51]=0;
userpick[52]=0;
userpick[53]=0;
userpick[54]=0;
userpick[55]=0;
userpick[56]=0;
userpick[57]=0;
userpick[58]=0;
userpick[59]=0;
userpick[60]=0;
userpick[61]=0;
userpick[62]=0;
userpick[63]=0;
userpick[64]=0;
userpick[65]=0;
userpick[66]=0;
userpick[67]=0;
var limitGamesToIndex = 63;

usingFirstFour = false; var firstFourStr=",,,,,";var firstFourDisplayedOnTop=false;
// The record labels and the value end, in any ASCII letter case: a field whose text,
// as the pool's import reads it, holds one (the ":END" that closes it included)
// would end its value early or start another record.
var recordLabel = /:[Ee][Nn][Dd]|[Jj][Aa][Vv][Aa][Nn][Aa][Mm][Ee]:|[Jj][Aa][Vv][Aa][Ee][Mm][Aa][Ii][Ll]:|[Jj][Aa][Vv][Aa][Ii][Nn][Ff][Oo][1-5]:|[Jj][Aa][Vv][Aa][Tt][Ii][Ee][Bb][Rr][Ee][Aa][Kk][Ee][Rr]:|[Jj][Aa][Vv][Aa][Dd][Aa][Tt][Aa]:/;
function recordLabelIn(value) {
  var read = String(value).replace(/[\r\u2028\u2029\uFDD0\uFDD1]/g, "\n").replace(/\u0000/g, "")
    .replace(/=([0-9A-Fa-f]{2})?/g, function (all, hex) {
      var c = hex ? String.fromCharCode(parseInt(hex, 16)) : "";
      return !hex ? "" : " !\"#$%\u0026\'()*+,-./:;\u003C\u003E?@^_`{|}~".indexOf(c) >= 0 ? c : hex;
    }).replace(/[\u0003\n\t]/g, "");
  var m = recordLabel.exec(read + ":END");
  return m && m.index < read.length ? m[0] : "";
}

</script>
</head>
<body onload="initBracket()" onpageshow="sending = false">
<h1><?phpif(!is_string($_GET['title'] ?? null) || $_GET['title'] == ""){    // no username entered    echo "Tallyhouse";}else{    echo htmlspecialchars($_GET['title'], ENT_QUOTES, 'UTF-8');}?></h1>
<div class="rules"><p><b>Important Rules to follow</b></p><ol><li>Enter in your <b>name</b> and <b>e-mail address</b></li><li>Fill out the bracket by <b>picking the teams</b> you think will win.</li><li><b>Print</b> the Bracket for future reference.</li><li>Send your pool manager your picks by <b>hitting the Submit Entry button below.</b></li><li>An email will be sent to the Pool Manager and also to the address specified below.</li></ol></div>
<form name="Web_Entry" id="Web_Entry" method="post" action="../../php/database/SendMail_WebEntry_Secure.php" onsubmit="return checkForm();">
<?php	if(!is_string($_GET['email'] ?? null) || $_GET['email'] == "")		{		echo "Send Picks to (Email Address): <input type='text' name='recipient' size='30' maxlength='510'>";		}	else		{		echo "<input type='hidden' name='recipient' value='" . htmlspecialchars($_GET['email'], ENT_QUOTES, 'UTF-8') . "'>";		}			if(!is_string($_GET['title'] ?? null) || $_GET['title'] == "")		{		echo "<input type='hidden' name='pool_title' value='Tallyhouse'>";		}	else		{		echo "<input type='hidden' name='pool_title' value='" . htmlspecialchars($_GET['title'], ENT_QUOTES, 'UTF-8') . "'>";		}			if(!is_string($_GET['url'] ?? null) || $_GET['url'] == "")		{		echo "<input type='hidden' name='redirect' value='http://127.0.0.1:8014/'>";		}	else		{		echo "<input type='hidden' name='redirect' value='" . htmlspecialchars($_GET['url'], ENT_QUOTES, 'UTF-8') . "'>";		}			if(!is_string($_GET['key'] ?? null) || $_GET['key'] == "")		{		echo "<input type='hidden' name='poolMgrKey' value=''>";		}	else		{		echo "<input type='hidden' name='poolMgrKey' value='" . htmlspecialchars($_GET['key'], ENT_QUOTES, 'UTF-8') . "'>";		}	?>    <input type="hidden" name="fieldTeams" value="1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64">    <input type="hidden" name="firstFour" value="0">
<input type="hidden" name="picks" id="picks" value="">
<table class="fields">
<tr class="fld_bk_clr"><td nowrap>Display Name<span class="required"> **</span> </td><td nowrap ><input name="field0" type="text" id="field0" value="" size=25 maxlength="100"></td></tr><tr class="fld_bk_wht"><td nowrap>Email<span class="required"> **</span> </td><td nowrap ><input name="field1" type="text" id="field1" value="" size=25 maxlength="254"></td></tr>
</table>
<?php	$tie = is_string($_GET['tie'] ?? null) ? $_GET['tie'] : '0';	if($tie == 0 or $tie == 3)		{		echo "<!-- no tiebreaker -->";		}	else		{		echo "<p><input name='tiebreaker' type='text' value='' size=4 maxlength='20'></p><p>(Total Points, final game)</p>";		}?>
<p><input type="button" id="favorites" value="Pick Favorites" onclick="pickFavorites()">
<input type="button" id="clearPicks" value="Clear Picks" onclick="clearPicks()"></p>
<p><input type="submit" id="submit1" value="Submit Entry"> <span class="note">Hit this button only once as it may take up to a minute to process.</span></p>
<div id="bracket" class="bracket"></div>
<p><input type="submit" id="submit2" value="Submit Entry"></p>
</form>
<script>
// Draws the bracket from the arrays above, lets the entrant pick each game's
// winner round by round and puts the picks into the form as it is sent.
var pick = [], locked = [], ffTargets = [0, 0, 0, 0], sending = false;
var roundNames = ["Round of 64", "Round of 32", "Sweet 16", "Elite Eight"];

function initBracket() {
  // firstFourStr holds the pool's four First Four targets between two commas:
  // number j is the first-round slot of play-in game 64+j, an empty number a
  // game that is not played. As in the program, a text of another length plays
  // none, and a slot outside 1-64 or one an earlier game takes is not played.
  var parts = String(firstFourStr).split(","), i, g, t;
  parts = parts.slice(1, parts.length - 1);
  for (i = 0; i < 4; i++) {
    t = parts.length === 4 && /^[0-9]+$/.test(parts[i]) ? parseInt(parts[i], 10) : 0;
    ffTargets[i] = usingFirstFour && t >= 1 && t <= 64 && ffTargets.slice(0, i).indexOf(t) < 0 ? t : 0;
  }
  for (g = 1; g <= 67; g++) { pick[g] = 0; locked[g] = false; }
  for (g = 1; g <= 32; g++) { pick[g] = userpick[g] || 0; }
  for (g = 64; g <= 67; g++) { pick[g] = userpick[g] || 0; }
  for (g = 33; g <= 63; g++) {
    var from = userpick[g] || 0;
    pick[g] = (from > 0 && from < g) ? (pick[from] || 0) : 0;
  }
  for (g = 1; g <= 67; g++) { locked[g] = pick[g] !== 0; }
  drawBracket();
}

function playInGame(slot) {
  for (var j = 0; j < 4; j++) { if (ffTargets[j] === slot && slot > 0) { return 64 + j; } }
  return 0;
}
function slotTeam(slot) {
  var g = playInGame(slot);
  return g ? (pick[g] || 0) : slot;
}
function teamsOf(g) {
  if (g >= 64) { return [ffTargets[g - 64], 65 + (g - 64)]; }
  if (g <= 32) { return [slotTeam(2 * g - 1), slotTeam(2 * g)]; }
  return [pick[2 * (g - 32) - 1] || 0, pick[2 * (g - 32)] || 0];
}
function nextGame(g) {
  if (g >= 64) { return Math.ceil(ffTargets[g - 64] / 2); }
  if (g >= 63) { return 0; }
  return 32 + Math.ceil(g / 2);
}
function playedGame(g) {
  if (g >= 64) { return usingFirstFour && ffTargets[g - 64] > 0; }
  return true;
}
function pickable(g) {
  if (!playedGame(g) || locked[g]) { return false; }
  return g >= 64 || g <= limitGamesToIndex;
}

function setPick(g, t) {
  if (!pickable(g) || !t) { return; }
  var teams = teamsOf(g);
  if (teams[0] !== t && teams[1] !== t) { return; }
  var old = pick[g];
  if (old === t) { return; }
  pick[g] = t;
  // A later pick of the team that no longer comes through is cleared.
  var n = nextGame(g);
  while (n && old) {
    if (pick[n] === old && !locked[n]) { pick[n] = 0; n = nextGame(n); } else { break; }
  }
  drawBracket();
}

function seedNumber(t) {
  var s = parseInt(String(seed[t] || "").replace(/[^0-9-]/g, ""), 10);
  return isNaN(s) ? 99 : s;
}
function pickFavorites() {
  var order = [64, 65, 66, 67], g;
  for (g = 1; g <= 63; g++) { order.push(g); }
  for (var i = 0; i < order.length; i++) {
    g = order[i];
    if (!pickable(g) || pick[g]) { continue; }
    var teams = teamsOf(g);
    if (!teams[0] || !teams[1]) { continue; }
    pick[g] = seedNumber(teams[1]) < seedNumber(teams[0]) ? teams[1] : teams[0];
  }
  drawBracket();
}
function clearPicks() {
  for (var g = 1; g <= 67; g++) { if (!locked[g]) { pick[g] = 0; } }
  drawBracket();
}

function el(tag, cls, text) {
  var e = document.createElement(tag);
  if (cls) { e.className = cls; }
  if (text !== undefined) { e.textContent = text; }
  return e;
}
function teamLabel(t) {
  var name = String(team[t] || "");
  if (name === "&nbsp;") { name = ""; }
  return String(seed[t] || "").replace(/[()]/g, "") + " " + name;
}
function gameBox(g) {
  var box = el("div", "game"), teams = teamsOf(g);
  box.setAttribute("data-game", g);
  for (var k = 0; k < 2; k++) {
    var t = teams[k];
    var b = el("button", "team", t ? teamLabel(t) : "\u2014");
    b.type = "button";
    b.setAttribute("data-game", g);
    b.setAttribute("data-team", t);
    if (t && rec[t]) { b.title = String(rec[t]); }
    if (t && pick[g] === t) { b.className += " picked"; }
    if (!t || !pickable(g)) { b.disabled = true; }
    if (locked[g]) { b.className += " locked"; }
    b.onclick = (function (game, tm) { return function () { setPick(game, tm); }; })(g, t);
    box.appendChild(b);
  }
  return box;
}
function roundColumn(title, games) {
  var col = el("div", "round");
  col.appendChild(el("div", "roundname", title));
  var list = el("div", "games");
  for (var i = 0; i < games.length; i++) { list.appendChild(gameBox(games[i])); }
  col.appendChild(list);
  return col;
}
function firstFourGames(region) {
  var list = [];
  for (var j = 0; j < 4; j++) {
    var g = 64 + j;
    if (!playedGame(g)) { continue; }
    if (region < 0 || Math.floor((ffTargets[j] - 1) / 16) === region) { list.push(g); }
  }
  return list;
}
function drawBracket() {
  var root = document.getElementById("bracket");
  if (!root) { return; }
  while (root.firstChild) { root.removeChild(root.firstChild); }
  if (usingFirstFour && firstFourDisplayedOnTop && firstFourGames(-1).length) {
    var top = el("div", "region firstfour");
    top.appendChild(el("h3", "", "First Four"));
    var topRounds = el("div", "rounds");
    topRounds.appendChild(roundColumn("First Four", firstFourGames(-1)));
    top.appendChild(topRounds);
    root.appendChild(top);
  }
  var regionsBox = el("div", "regions");
  for (var r = 0; r < 4; r++) {
    var region = el("div", "region");
    region.appendChild(el("h3", "", String(regions[r] || "")));
    var rounds = el("div", "rounds");
    if (usingFirstFour && !firstFourDisplayedOnTop && firstFourGames(r).length) {
      rounds.appendChild(roundColumn("First Four", firstFourGames(r)));
    }
    var starts = [1 + 8 * r, 33 + 4 * r, 49 + 2 * r, 57 + r], sizes = [8, 4, 2, 1];
    for (var k = 0; k < 4; k++) {
      var games = [];
      for (var i = 0; i < sizes[k]; i++) { games.push(starts[k] + i); }
      rounds.appendChild(roundColumn(roundNames[k], games));
    }
    region.appendChild(rounds);
    regionsBox.appendChild(region);
  }
  root.appendChild(regionsBox);
  var finals = el("div", "region finals");
  finals.appendChild(el("h3", "", "FINAL FOUR"));
  var fr = el("div", "rounds");
  fr.appendChild(roundColumn("Final Four", [61, 62]));
  fr.appendChild(roundColumn("Championship", [63]));
  var champ = el("div", "round");
  champ.appendChild(el("div", "roundname", "Champion"));
  var champList = el("div", "games");
  champList.appendChild(el("div", "champion", pick[63] ? teamLabel(pick[63]) : "\u2014"));
  champ.appendChild(champList);
  fr.appendChild(champ);
  finals.appendChild(fr);
  root.appendChild(finals);
}

function picksText() {
  var list = [];
  for (var g = 1; g <= 67; g++) { list.push(playedGame(g) ? (pick[g] || 0) : 0); }
  return list.join(",");
}
function missingGame() {
  for (var g = 64; g <= 67; g++) { if (pickable(g) && !pick[g]) { return g; } }
  for (g = 1; g <= 63; g++) { if (pickable(g) && !pick[g]) { return g; } }
  return 0;
}
function validEmail() {
  var f = document.Web_Entry;
  if (!f.field1) { return true; }
  // The address rule of the server and the program: a dot-atom local part of
  // at most 64 characters, a domain of two or more labels, 254 characters in all.
  var v = f.field1.value.replace(/\s/g, "");
  var atom = "[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+", label = "[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?";
  var rule = new RegExp("^" + atom + "(?:\\." + atom + ")*@" + label + "(?:\\." + label + ")+$");
  return v.length <= 254 && v.indexOf("@") <= 64 && rule.test(v);
}
function sameEmail() {
  var f = document.Web_Entry;
  if (!f.confirmEmail || !f.field1) { return true; }
  return f.confirmEmail.value.replace(/\s/g, "").toLowerCase() === f.field1.value.replace(/\s/g, "").toLowerCase();
}
// A field's text as the server writes it into the bracket's record: the
// e-mail addresses and the tiebreaker lose their blanks; every other value is
// one line (its line breaks become blanks) without blanks around it.
function recordText(name) {
  var e = document.Web_Entry[name];
  if (!e) { return ""; }
  var v = String(e.value);
  if (name === "field1" || name === "confirmEmail" || name === "tiebreaker") { return v.replace(/[ \t\n\v\f\r]+/g, ""); }
  return v.replace(/[\u0000-\u001F\u007F]+/g, " ").replace(/^ +| +$/g, "");
}
// A record label or value end in a field's text as it goes into the record and
// is read back by the pool's import would end the value early or start another
// record, so the pool's server refuses it in every field, and so does the page,
// in the same words.
function labelInFields() {
  var f = document.Web_Entry, fields = [["field0", "Name"], ["field1", "E-mail"], ["confirmEmail", "Confirm Email"]];
  for (var k = 1; k <= 5; k++) { fields.push(["field" + (k + 1), "Info " + k]); }
  fields.push(["tiebreaker", "Tiebreaker"]);
  for (var i = 0; i < fields.length; i++) {
    var m = f[fields[i][0]] ? recordLabelIn(recordText(fields[i][0])) : "";
    if (m) { return fields[i][1] + " cannot hold the text \"" + m + "\"."; }
  }
  return "";
}

function checkForm() {
  var error = false;
  var refused = labelInFields();
  if (refused) { alert(refused); return false; }
  if (!validEmail()) {error=true;}if (error) {alert("Please enter a valid email address."); return false;};if (document.Web_Entry.field0.value==''){error=true;}if (error) {alert("Display Name is a required field"); return false;};if (document.Web_Entry.field1.value==''){error=true;}if (error) {alert("Email is a required field"); return false;};
  if (!sameEmail()) { alert("The two e-mail addresses do not match."); return false; }
  var missing = missingGame();
  if (missing) { alert("Please pick a winner for every game of the bracket."); return false; }
  if (sending) { return false; }
  document.Web_Entry.picks.value = picksText();
  sending = true;
  return true;
}
</script>
</body>
</html>
