// lighthouse-scores.mjs - what Lighthouse makes of a first visit to the site
// on a phone: its four category scores and the times it measured, with its
// mobile preset (a Moto G Power's screen, 562.5 ms round trips, 1.47 Mbit/s
// and a processor four times slower) applied through the DevTools protocol
// ("devtools" throttling), so that the page really loads that slowly rather
// than being timed on the loopback and simulated. Debian's Chromium, off the
// GPU as in the site's tests (chromium.mjs), and without its sandbox, which
// a browser run as root (a CI container) cannot have.
//
//   const scores = await lighthouseScores(`${server.url}index.html`);
//   // {performance, accessibility, bestPractices, seo, firstContentfulPaint, ...}
import {launch} from 'chrome-launcher';
import lighthouse from 'lighthouse';
import {chromiumFlags, findChromium} from './chromium.mjs';

export async function lighthouseScores(url) {
    const chrome = await launch({chromePath: findChromium(), chromeFlags: ['--headless=new', '--no-sandbox', ...chromiumFlags]});
    try {
        const result = await lighthouse(url, {port: chrome.port, output: 'json', logLevel: 'error',
            throttlingMethod: 'devtools', formFactor: 'mobile'});
        const {categories, audits} = result.lhr;
        const score = (category) => Math.round(categories[category].score * 100);
        const milliseconds = (audit) => audits[audit].numericValue;
        return {
            performance: score('performance'),
            accessibility: score('accessibility'),
            bestPractices: score('best-practices'),
            seo: score('seo'),
            firstContentfulPaint: milliseconds('first-contentful-paint'),
            largestContentfulPaint: milliseconds('largest-contentful-paint'),
            totalBlockingTime: milliseconds('total-blocking-time'),
            speedIndex: milliseconds('speed-index'),
            // What kept a category from 100, for the one who reads the figures.
            failed: Object.values(categories).flatMap((category) => category.auditRefs
                .filter((ref) => ref.weight > 0 && audits[ref.id].score !== null && audits[ref.id].score < 1)
                .map((ref) => `${category.id}: ${ref.id}`)),
        };
    } finally {
        await chrome.kill();
    }
}
