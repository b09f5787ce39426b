// Listeners that are taken off again: each comes with the one function that
// removes it, so the type, the listener and the capture flag cannot differ
// between adding and removing.

type EventsOf<T> = T extends Window
    ? WindowEventMap
    : T extends Document
      ? DocumentEventMap
      : T extends HTMLElement
        ? HTMLElementEventMap
        : Record<string, Event>;

export type Unbind = () => void;

export function unbindable<T extends EventTarget, K extends keyof EventsOf<T> & string>(
    target: T,
    type: K,
    listener: (event: EventsOf<T>[K]) => void,
    options?: boolean | AddEventListenerOptions,
): Unbind {
    target.addEventListener(type, listener as EventListener, options);
    return () => target.removeEventListener(type, listener as EventListener, options);
}
