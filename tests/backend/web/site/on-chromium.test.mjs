// The site tests that every engine runs (every-engine.mjs), on Chromium.
import {siteTestsOn} from './every-engine.mjs';

siteTestsOn('chromium');
