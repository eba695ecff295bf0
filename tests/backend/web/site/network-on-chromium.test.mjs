// The site's tests on a failing network (network-tests.mjs), on Chromium.
import {networkTestsOn} from './network-tests.mjs';

networkTestsOn('chromium');
