// phone-profile.mjs - a page on a phone's network and processor, as
// Lighthouse's mobile profile has them: a 150 ms round trip, 1.6 Mbit/s
// down and 750 kbit/s up, and a processor four times slower than this one,
// through the DevTools protocol (Chromium only).
//
//   const page = await context.newPage();
//   const cdp = await phoneProfile(page);
//   await page.goto(url);
//   ... cdp.send('Network.emulateNetworkConditions', {...}) to change it ...
export const phoneNetwork = {
    offline: false,
    latency: 150,                     // milliseconds added to each request
    downloadThroughput: 1.6e6 / 8,    // bytes a second
    uploadThroughput: 750e3 / 8,
};
export const phoneSlowdown = 4;

export async function phoneProfile(page) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', phoneNetwork);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: phoneSlowdown});
    return cdp;
}
