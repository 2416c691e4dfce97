// The view director's frame: the enabled sources update, the current (or
// override) source writes the frame's view record, a running pose
// transition blends it, the record becomes the director's view matrix and
// value, the view is applied and the heading published, and finished
// sources are switched off. Game thread.
#pragma once

class ManagedObjectHost;

// `UpdateViewDirector`.
void UpdateViewDirector(ManagedObjectHost* host);
// `ApplyView`: the frame's record handed on as the rendered view: the
// correction stage (when the director allows it and the record asks for
// it), the render-context mode (with the record's render values or
// without), the projection angle, then the embedded view rebuilt from the
// record's transform and made the thread's view. Nothing without a record
// for the frame.
void ApplyView(ManagedObjectHost* host);
// `UpdateViewHeading`: viewHeading = atan2(x, z) of the view's forward row
// (the director's matrix, or the source of headingSourceKey).
void UpdateViewHeading(ManagedObjectHost* host);
