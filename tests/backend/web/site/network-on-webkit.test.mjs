// The site's tests on a failing network (network-tests.mjs), on WebKit.
import {networkTestsOn} from './network-tests.mjs';

networkTestsOn('webkit');
