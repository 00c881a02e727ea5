// SPDX-License-Identifier: GPL-2.0-or-later
#include "story_page.h"

#include <string_view>

#include "scenario/text.h"

namespace vkr::check {
namespace {

// Joins a drawing, a toolbar, a style sheet and a script into one HTML page that needs nothing
// else. The C++ side only strings text together; all behaviour lives in the script, which finds
// the toolbar's controls by their ids, so the ids written by storyMapPage must match the lookups
// in the script and the selectors here. Zooming rewrites the size of the svg element. Searching
// marks the drawing's node and cluster groups with the classes found and current, which this sheet
// colours.
constexpr std::string_view kStyle = R"(<style>
body { margin: 0; font-family: "DejaVu Sans", sans-serif; font-size: 14px; }
header { position: sticky; top: 0; display: flex; gap: 6px; align-items: center;
  padding: 6px 8px; background: #f2f2f2; border-bottom: 1px solid #ccc; }
header h1 { font-size: 15px; margin: 0 12px 0 0; }
#map { overflow: auto; height: calc(100vh - 42px); }
g.found > polygon, g.found > path, g.found > ellipse { stroke: #e07000; stroke-width: 3; }
g.current > polygon, g.current > path, g.current > ellipse { fill: #ffd890; }
</style>
)";

// The drawing's own size is read once, before any zoom, and each zoom multiplies that size, so 1:1
// restores it exactly. A search compares lower-cased text on both sides; current is an index into
// found, or -1 when nothing matches. Stepping adds the number of matches before taking the
// remainder, because a remainder in JavaScript keeps the minus sign: going back from the first of
// five gives (0 - 1 + 5) % 5 = 4, the last.
constexpr std::string_view kScript = R"(<script>
(() => {
  const map = document.getElementById('map');
  const svg = map.querySelector('svg');
  const width = svg.width.baseVal.value, height = svg.height.baseVal.value;
  let zoom = 1;
  const zoomTo = (z) => {
    zoom = Math.min(8, Math.max(0.05, z));
    svg.setAttribute('width', width * zoom);
    svg.setAttribute('height', height * zoom);
    document.getElementById('scale').textContent = Math.round(zoom * 100) + '%';
  };
  document.getElementById('in').onclick = () => zoomTo(zoom * 1.25);
  document.getElementById('out').onclick = () => zoomTo(zoom / 1.25);
  document.getElementById('actual').onclick = () => zoomTo(1);
  document.getElementById('whole').onclick =
    () => zoomTo(Math.min(map.clientWidth / width, map.clientHeight / height));
  map.addEventListener('wheel', (e) => {
    if (!e.ctrlKey) return;
    e.preventDefault();
    zoomTo(zoom * (e.deltaY < 0 ? 1.1 : 1 / 1.1));
  }, { passive: false });

  const nodes = [...svg.querySelectorAll('g.node, g.cluster')];
  const textOf = (g) => [...g.querySelectorAll(':scope > text')].map((t) => t.textContent)
    .join('\n').toLowerCase();
  const find = document.getElementById('find');
  const count = document.getElementById('count');
  let found = [], current = -1;
  const show = () => {
    nodes.forEach((g) => g.classList.remove('current'));
    if (current < 0) return;
    const g = found[current];
    g.classList.add('current');
    g.scrollIntoView({ block: 'center', inline: 'center' });
    count.textContent = (current + 1) + ' из ' + found.length;
  };
  find.oninput = () => {
    const wanted = find.value.trim().toLowerCase();
    found = wanted ? nodes.filter((g) => textOf(g).includes(wanted)) : [];
    nodes.forEach((g) => g.classList.toggle('found', found.includes(g)));
    current = found.length ? 0 : -1;
    count.textContent = wanted && !found.length ? 'не найдено' : '';
    show();
  };
  const step = (by) => {
    if (!found.length) return;
    current = (current + by + found.length) % found.length;
    show();
  };
  document.getElementById('next').onclick = () => step(1);
  document.getElementById('previous').onclick = () => step(-1);
  find.onkeydown = (e) => { if (e.key === 'Enter') step(e.shiftKey ? -1 : 1); };
  // A link to the map can ask for a search: map.html#find=TEXT.
  const asked = decodeURIComponent(location.hash).match(/^#find=(.*)$/);
  if (asked) {
    find.value = asked[1];
    find.oninput();
  }
})();
</script>
)";

}  // namespace

std::string storyMapPage(const std::string& title, const std::string& svg) {
    // Whatever precedes the svg element, such as an XML declaration and a doctype, has no place
    // inside an HTML body and is cut off. Text without that tag goes in whole.
    const std::size_t start = svg.find("<svg");
    const std::string drawing = start == std::string::npos ? svg : svg.substr(start);
    // The title is plain text and is escaped once for both places it appears in; the drawing is
    // markup already and must not be escaped.
    const std::string name = escapedForMarkup(title);
    std::string page = "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<title>Карта сюжета: " + name + "</title>\n";
    page += kStyle;
    page += "</head>\n<body>\n<header>\n<h1>" + name + "</h1>\n";
    page +=
        "<button id=\"out\" title=\"Мельче\">−</button>\n"
        "<button id=\"in\" title=\"Крупнее\">+</button>\n"
        "<button id=\"actual\">1:1</button>\n"
        "<button id=\"whole\">Целиком</button>\n"
        "<span id=\"scale\">100%</span>\n"
        "<input id=\"find\" type=\"search\" placeholder=\"Найти: строку, метку, текст\" "
        "aria-label=\"Найти на карте\">\n"
        "<button id=\"previous\" title=\"Предыдущее\">↑</button>\n"
        "<button id=\"next\" title=\"Следующее\">↓</button>\n"
        "<span id=\"count\"></span>\n</header>\n";
    page += "<div id=\"map\">\n" + drawing + "</div>\n";
    // The script looks its elements up as soon as it runs, so it has to come after the toolbar and
    // the map.
    page += kScript;
    page += "</body>\n</html>\n";
    return page;
}

}  // namespace vkr::check
