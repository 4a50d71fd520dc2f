// Leaving the page with unsaved changes in the active document asks first.
import { getState } from '../core/store.js';

export function registerLeaveGuard() {
  window.addEventListener('beforeunload', (event) => {
    if (!getState().isDirty) return;
    event.preventDefault();
    event.returnValue = '';
  });
}
