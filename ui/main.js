// Composition root. Importing the store and the string tables sets them up;
// the listeners are then registered in their fixed order and the interface
// starts once the page is parsed. (The converter loads with the preview.)
import { registerShellListeners, startWhenParsed } from './shell/start.js';
import { registerLeaveGuard } from './shell/leave-guard.js';

registerShellListeners();
registerLeaveGuard();
startWhenParsed();
