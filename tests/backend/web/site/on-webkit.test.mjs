// The site tests that every engine runs (every-engine.mjs), on WebKit (WebKitGTK).
import {siteTestsOn} from './every-engine.mjs';

siteTestsOn('webkit');
