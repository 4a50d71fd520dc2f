// Leaving the page with unsaved changes in any tab asks first.
import { getState } from '../core/store.js';
import { hasDirtyTab } from '../documents/tabs.js';

export function registerLeaveGuard() {
  window.addEventListener('beforeunload', (event) => {
    if (!getState().isDirty && !hasDirtyTab()) return;
    event.preventDefault();
    event.returnValue = '';
  });
}
