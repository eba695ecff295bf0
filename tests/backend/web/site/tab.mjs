// tab.mjs - what the site tests' drivers (engines.mjs) share: the page's
// reads, brought back as JSON text the same way by each, and the waits
// that poll them.

// The expression that runs fn(arg) in a page and gives back its value as
// JSON text, for the drivers: each brings text back the same way.
export function evaluation(fn, arg) {
    return `(async () => { const value = await (${fn})(${JSON.stringify(arg ?? null)});
        return value === undefined ? 'null' : JSON.stringify(value); })()`;
}

// What every driver's tab shares: waits that poll its evaluate(). With
// waitForFunction() as Playwright's page has it, the harness's helpers
// (waitForOutput, sceneNode, programFile...) take a tab as they take a page.
export class Tab {
    constructor(engineName) {
        this.engineName = engineName;
    }

    // Until fn(arg) is true in the page; `what` says what was awaited.
    async waitFor(fn, arg, what, timeout = 60_000) {
        for (const end = Date.now() + timeout; ;) {
            if (await this.evaluate(fn, arg)) return;
            if (Date.now() > end) {
                throw new Error(`${this.engineName}: timed out after ${timeout} ms waiting until ${what}`);
            }
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
    }

    waitForFunction(fn, arg, {timeout} = {}) {
        return this.waitFor(fn, arg, String(fn), timeout);
    }
}

// A tab over a page of Playwright's or puppeteer's, whose pages share
// these calls.
export class PageTab extends Tab {
    constructor(engineName, page) {
        super(engineName);
        this.page = page;
        this.seen = [];
        page.on('pageerror', (error) => this.seen.push(String(error)));
    }

    screenshot() {
        return this.page.screenshot();
    }

    async mouse(type, at) {
        if (at) await this.page.mouse.move(at.x, at.y);
        if (type !== 'move') await this.page.mouse[type]();
    }

    async goto(url) {
        await this.page.goto(url);
    }

    async reload() {
        await this.page.reload();
    }

    problems() {
        return this.seen.slice();
    }
}
