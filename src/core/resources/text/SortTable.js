/* Sorts the report tables of a page in the browser. A table with the class
   "sortable" sorts by a column when its heading cell is clicked (or chosen
   with Enter); a second click on the same heading reverses the order. Numbers
   sort as numbers, other cells as text; rows whose cell is empty or "--" stay
   at the bottom, and the row colours are laid out again after each sort. */
(function () {
  'use strict';

  function cellText(row, column) {
    var cell = row.cells[column];
    return cell ? (cell.textContent || '').replace(/\s+/g, ' ').trim() : '';
  }

  function numberOf(text) {
    var match = /^[-+]?\[?[-+]?\d+(\.\d+)?/.exec(text.replace(/,/g, ''));
    return match ? parseFloat(match[0].replace('[', '')) : null;
  }

  function isBlank(text) {
    return text === '' || text === '--';
  }

  function compare(a, b, column, numeric) {
    var x = cellText(a.row, column);
    var y = cellText(b.row, column);
    var blankX = isBlank(x);
    var blankY = isBlank(y);
    if (blankX || blankY) {
      return blankX === blankY ? a.place - b.place : (blankX ? 1 : -1);
    }
    var order;
    if (numeric) {
      order = numberOf(x) - numberOf(y);
    } else {
      order = x.localeCompare(y, undefined, { sensitivity: 'base' });
    }
    return order;
  }

  function sortTable(table, column) {
    var heading = table.rows[0];
    var body = heading.parentNode;
    var rows = [];
    var numeric = true;
    var i;
    for (i = 1; i < table.rows.length; i += 1) {
      var text = cellText(table.rows[i], column);
      if (!isBlank(text) && numberOf(text) === null) {
        numeric = false;
      }
      rows.push({ row: table.rows[i], place: i });
    }
    var descending = table.getAttribute('data-sort-column') === String(column) &&
      table.getAttribute('data-sort-order') !== 'descending';
    rows.sort(function (a, b) {
      var blankA = isBlank(cellText(a.row, column));
      var blankB = isBlank(cellText(b.row, column));
      var order = compare(a, b, column, numeric);
      if (descending && !blankA && !blankB) {
        order = -order;
      }
      return order !== 0 ? order : a.place - b.place;
    });
    for (i = 0; i < rows.length; i += 1) {
      body.appendChild(rows[i].row);
      rows[i].row.className = i % 2 === 0 ? 'tablerow' : 'alternaterow';
    }
    table.setAttribute('data-sort-column', String(column));
    table.setAttribute('data-sort-order', descending ? 'descending' : 'ascending');
    for (i = 0; i < heading.cells.length; i += 1) {
      heading.cells[i].classList.toggle('sortcolumn', i === column);
      heading.cells[i].setAttribute('aria-sort', i === column ? (descending ? 'descending' : 'ascending') : 'none');
    }
  }

  function prepare(table) {
    if (!table.rows.length) {
      return;
    }
    var heading = table.rows[0];
    Array.prototype.forEach.call(heading.cells, function (cell, column) {
      cell.style.cursor = 'pointer';
      cell.tabIndex = 0;
      cell.title = 'Sort by this column';
      cell.addEventListener('click', function () { sortTable(table, column); });
      cell.addEventListener('keydown', function (event) {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          sortTable(table, column);
        }
      });
    });
  }

  function start() {
    Array.prototype.forEach.call(document.querySelectorAll('table.sortable'), prepare);
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', start);
  } else {
    start();
  }
})();
