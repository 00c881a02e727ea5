// SPDX-License-Identifier: GPL-2.0-or-later
// The acts the page hands the engine, one at a time as it asks for them.
// The engine asks (Asyncify) for its next act whenever it waits for the
// player; the page's controls put acts in, and a person's clock puts in
// "time MS" while nothing else waits.

export class ActPipe {
  constructor() {
    this.queue = [];
    this.waiting = null;
    this.closed = false;
    this.idleWaiters = [];
    this.listeners = [];
    this.sent = 0;
  }

  // The engine's side: its next act, or null when there will be none.
  next() {
    if (this.closed) return Promise.resolve(null);
    if (this.queue.length) return Promise.resolve(this.take());
    return new Promise((resolve) => {
      this.waiting = resolve;
      const waiters = this.idleWaiters.splice(0);
      for (const wake of waiters) wake();
    });
  }

  take() {
    const act = this.queue.shift();
    for (const listener of this.listeners) listener(act);
    return act;
  }

  send(act) {
    if (this.closed) return;
    this.sent += 1;
    this.queue.push(act);
    if (this.waiting) {
      const resolve = this.waiting;
      this.waiting = null;
      resolve(this.take());
    }
  }

  // True while the engine waits and nothing is queued for it.
  get idle() {
    return this.waiting !== null && this.queue.length === 0;
  }

  whenIdle() {
    if (this.idle || this.closed) return Promise.resolve();
    return new Promise((resolve) => this.idleWaiters.push(resolve));
  }

  // Every act as it is handed over.
  onAct(listener) {
    this.listeners.push(listener);
  }

  close() {
    this.closed = true;
    this.queue.length = 0;
    if (this.waiting) {
      const resolve = this.waiting;
      this.waiting = null;
      resolve(null);
    }
    for (const wake of this.idleWaiters.splice(0)) wake();
  }
}
