// SPDX-License-Identifier: GPL-2.0-or-later
// What screen readers are told of the story: all that one run of the script
// shows (narration lines, a question with its answers, the name asked, an
// item card) goes out as one announcement, in the order shown, as the
// desktop's announcer does. Told one by one in the same moment, the pieces
// would reach a screen reader in any order.

const kRunEndsAfter = 60;
const kLongestWait = 1000;

const region = document.getElementById('announce');
let waiting = [];
let firstAt = 0;
let timer = 0;

// A new element each time, so that a text told again is read again.
export function announceNow() {
  clearTimeout(timer);
  if (!waiting.length) return;
  const told = document.createElement('p');
  told.textContent = waiting.join(' ');
  waiting = [];
  region.replaceChildren(told);
}

export function tell(text) {
  if (!text) return;
  if (!waiting.length) firstAt = performance.now();
  waiting.push(text);
  clearTimeout(timer);
  timer = setTimeout(announceNow, performance.now() - firstAt < kLongestWait ? kRunEndsAfter : 0);
}
