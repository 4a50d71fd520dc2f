// Waiting for the page of the real program to be quiet: its timers on time for a whole second,
// so that the work earlier steps left behind (layout, collecting their garbage) is over before
// the next measurement starts.

/** Resolves once a 10 ms timer in the page has run late by less than 50 ms for a second. */
export const pageSettled = (app) =>
  app.waitFor(
    () =>
      new Promise((done) => {
        let last = performance.now();
        let longest = 0;
        const tick = () => {
          const now = performance.now();
          longest = Math.max(longest, now - last);
          last = now;
          if (now - start < 1000) setTimeout(tick, 10);
          else done(longest < 50);
        };
        const start = last;
        setTimeout(tick, 10);
      }),
    { timeout: 60000, interval: 100 },
  );
