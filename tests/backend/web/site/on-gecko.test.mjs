// The site tests that every engine runs (every-engine.mjs), on Gecko (firefox-esr).
import {siteTestsOn} from './every-engine.mjs';

siteTestsOn('gecko');
