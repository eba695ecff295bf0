// The site's tests on a failing network (network-tests.mjs), on Gecko.
import {networkTestsOn} from './network-tests.mjs';

networkTestsOn('gecko');
